/*
 * Steps particle effects through fixed frames and checks how many particles they hold and whether
 * they emit, play or count as alive. Emission ends with the settings' duration, while an effect
 * stays alive as long as its own particles, or those of a child effect, still fly. Frame counts
 * stand for seconds here, 60 to the second, so the tests depend on the fixed step chosen in SetUp.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Equal bounds for the lifetime take the chance out of it: the whole burst leaves at time 0 and
// dies together, so exact counts can be expected.
ParticleSettings Burst(int count, float lifetime) {
  ParticleSettings s;
  s.duration = 0.1f;
  s.bursts = {{0.0f, count}};
  s.startLifetime = {lifetime, lifetime};
  return s;
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.Time().fixedStep = true; }
  Engine engine;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheEffectIsDead) {
  auto& obj = SceneObject::Create("Sparkle");
  auto& fx = obj.AddComponent<ParticleSystem>(Burst(10, 0.5f));
  EXPECT_TRUE(fx.IsPlaying());  // play on awake
  EXPECT_TRUE(fx.IsAlive());
  engine.StepFrames(7);
  EXPECT_EQ(fx.ParticleCount(), 10);
  EXPECT_FALSE(fx.IsEmitting());  // 0.1 s of emission ended...
  engine.StepFrames(5);
  EXPECT_TRUE(fx.IsAlive());  // ...but the sparks still fly
  // 42 frames in all, 0.7 s, which is past the 0.5 s lifetime.
  engine.StepFrames(30);
  EXPECT_EQ(fx.ParticleCount(), 0);
  EXPECT_FALSE(fx.IsAlive());
  EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(ParticleSystemTest, ChildEffectsKeepTheParentAliveAndFollowPlayAndStop) {
  auto& parent = SceneObject::Create("Pickup");
  // A burst of zero gives the parent no sparks, so only the child can keep it alive.
  ParticleSettings none = Burst(0, 0.1f);
  none.playOnAwake = false;
  auto& outer = parent.AddComponent<ParticleSystem>(none);
  auto& child = SceneObject::Create("Ring", &parent);
  ParticleSettings longer = Burst(3, 2.0f);
  longer.playOnAwake = false;
  auto& inner = child.AddComponent<ParticleSystem>(longer);

  EXPECT_FALSE(outer.IsAlive());
  outer.Play();  // with children
  EXPECT_TRUE(inner.IsPlaying());
  engine.StepFrames(30);
  EXPECT_EQ(outer.ParticleCount(), 0);
  EXPECT_FALSE(outer.IsAlive(false));
  EXPECT_TRUE(outer.IsAlive());  // the child's sparks live two seconds
  // Three sparks are still flying here, so being dead at once means they were cleared too.
  outer.Stop(true, true);
  EXPECT_FALSE(outer.IsAlive());
  EXPECT_FALSE(inner.IsPlaying());
}

TEST_F(ParticleSystemTest, ReactivationRestartsAndCapacityIsRespected) {
  auto& obj = SceneObject::Create("LevelUp");
  ParticleSettings s = Burst(500, 1.0f);
  s.maxParticles = 20;
  auto& fx = obj.AddComponent<ParticleSystem>(s);
  engine.StepFrames(1);
  EXPECT_EQ(fx.ParticleCount(), 20);
  obj.SetActive(false);
  EXPECT_FALSE(fx.IsAlive());
  obj.SetActive(true);
  EXPECT_TRUE(fx.IsEmitting());
  engine.StepFrames(1);
  EXPECT_EQ(fx.ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, LoopingRateEmitsSteadilyAndParticlesFall) {
  auto& obj = SceneObject::Create("Smoke");
  ParticleSettings s;
  s.loop = true;
  s.duration = 0.5f;
  s.emissionRate = 60.0f;
  s.startLifetime = {10.0f, 10.0f};
  s.maxParticles = 1000;
  s.startSpeed = {0.0f, 0.0f};
  auto& fx = obj.AddComponent<ParticleSystem>(s);
  engine.StepFrames(120);  // two seconds over four cycles
  // 60 per second for 2 s gives 120, and the 10 s lifetime lets none die meanwhile.
  EXPECT_NEAR(fx.ParticleCount(), 120, 1);
  EXPECT_TRUE(fx.IsEmitting());
  EXPECT_LT(fx.Particles()[0].position.y, -1.0f);  // gravity pulls down
}

}  // namespace
}  // namespace engine
