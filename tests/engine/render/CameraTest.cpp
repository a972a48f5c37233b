/*
 * Checks the camera's projection to screen pixels, then how a CameraBrain drives a camera from
 * competing virtual cameras. The fixture puts Camera and CameraBrain on one object and aims two
 * rigs at the same car. Tests change a rig or move the car, step the engine by whole frames, and
 * read the result from the real camera. Nothing reaches the camera until frames are stepped, so
 * every check follows a StepFrames call.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

TEST(Camera, ScreenMappingKeepsRightRightAndUpUp) {
  Engine engine;
  auto& obj = SceneObject::Create("Camera");
  auto& cam = obj.AddComponent<Camera>();
  obj.GetTransform().SetPosition({0, 10, -10});
  obj.GetTransform().SetRotation(LookRotation(Vector3(0, -10, 10)));  // looking down the street
  const Vector2 size(540, 960);
  const Vector3 centre = cam.WorldToScreenPoint({0, 0, 0}, size);
  EXPECT_NEAR(centre.x, 270.0f, 0.5f);
  EXPECT_NEAR(centre.y, 480.0f, 0.5f);
  // The origin lies 10 down and 10 ahead of the camera, straight along its view, so z is sqrt(10²
  // + 10²), about 14.14.
  EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f);
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}, size).x, centre.x);  // +X is to the right
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, 3}, size).y, centre.y);  // further up the street is higher
  EXPECT_LT(cam.WorldToScreenPoint({0, 20, -20}, size).z, 0.0f);   // behind the camera
  EXPECT_EQ(Camera::Main(), &cam);
}

class CameraBrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Equal steps make blends depend on the frame count alone, not on the speed of the machine.
    engine.Time().fixedStep = true;
    auto& camObj = SceneObject::Create("GameCamera");
    camera = &camObj.AddComponent<Camera>();
    brain = &camObj.AddComponent<CameraBrain>();
    brain->SetBlendTime(0.5f);
    car = &SceneObject::Create("Car");
    follow = MakeRig("FollowCam", 10, {0, 8, -6}, 50.0f);
    crash = MakeRig("CrashCam", 20, {0, 3, -3}, 30.0f);
    // With priority 20 against 10 this rig would be live from the first frame, so it starts
    // switched off.
    crash->SetEnabled(false);
  }
  VirtualCamera* MakeRig(const char* name, int priority, Vector3 offset, float fov) {
    auto& rig = SceneObject::Create(name).AddComponent<VirtualCamera>();
    rig.SetPriority(priority);
    rig.SetFollow(car);
    rig.SetFollowOffset(offset);
    rig.SetLookAt(car);
    rig.SetFieldOfView(fov);
    return &rig;
  }
  Vector3 CameraPosition() const { return camera->GetTransform().Position(); }

  // Built before SetUp runs, so an engine exists when the scene objects are created. The raw
  // pointers below only borrow those objects.
  Engine engine;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  SceneObject* car = nullptr;
  VirtualCamera* follow = nullptr;
  VirtualCamera* crash = nullptr;
};

TEST_F(CameraBrainTest, HigherPriorityTakesOverWithABlendAndGivesBackTheSameWay) {
  engine.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), follow);
  EXPECT_FALSE(brain->IsBlending());  // the first rig is a cut
  EXPECT_NEAR(glm::distance(CameraPosition(), Vector3(0, 8, -6)), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 50.0f);

  crash->SetEnabled(true);  // the car crashed
  engine.StepFrames(15);    // a quarter second: half way
  EXPECT_EQ(brain->LiveCamera(), crash);
  EXPECT_TRUE(brain->IsBlending());
  const Vector3 mid = CameraPosition();
  // The height goes from 8 to 3, with 5.5 as the even midpoint. The wide bounds prove the camera
  // is between the rigs without fixing the blend curve.
  EXPECT_GT(mid.y, 3.5f);
  EXPECT_LT(mid.y, 7.5f);
  EXPECT_GT(camera->FieldOfView(), 30.0f);
  EXPECT_LT(camera->FieldOfView(), 50.0f);
  // 15 + 16 = 31 frames, one more than the 30 that a 0.5 second blend takes.
  engine.StepFrames(16);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(glm::distance(CameraPosition(), Vector3(0, 3, -3)), 0.0f, 1e-4f);
  // it looks at the car: the car is in the middle of the picture
  const Vector3 onScreen = camera->WorldToScreenPoint(car->GetTransform().Position(), {540, 960});
  EXPECT_NEAR(onScreen.x, 270.0f, 0.5f);
  EXPECT_NEAR(onScreen.y, 480.0f, 0.5f);

  crash->SetEnabled(false);  // reset for the next run
  engine.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), follow);
  EXPECT_TRUE(brain->IsBlending());
  engine.StepFrames(40);
  EXPECT_NEAR(glm::distance(CameraPosition(), Vector3(0, 8, -6)), 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, EqualPriorityGoesToTheNewestAndNoRigLeavesTheCameraAlone) {
  crash->SetPriority(10);
  engine.StepFrames(1);
  // The priorities are equal now, but a disabled rig does not compete.
  EXPECT_EQ(brain->LiveCamera(), follow);
  crash->SetEnabled(true);
  engine.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), crash);
  // No frame runs between off and on, so enabling by itself must renew the rig's place. It also
  // shows that "newest" means last enabled, since follow was created first.
  follow->SetEnabled(false);
  follow->SetEnabled(true);
  engine.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), follow);

  // The two rigs are taken out in different ways, one by its component and one by its whole
  // object, and both must count as gone.
  follow->SetEnabled(false);
  crash->GetSceneObject().SetActive(false);
  engine.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  const Vector3 before = CameraPosition();
  // A rig still in control would carry the camera along with the car, so the exact match below
  // proves that none is.
  car->GetTransform().SetPosition({5, 0, 5});
  engine.StepFrames(5);
  EXPECT_EQ(CameraPosition(), before);
}

TEST_F(CameraBrainTest, DampedFollowClosesTheGapOverItsDampingTime) {
  follow->SetDamping({0.5f, 0.0f, 0.5f});
  // The first frame puts the camera at its offset, z = -6, so the damping is measured from a
  // settled start.
  engine.StepFrames(1);
  car->GetTransform().SetPosition({0, 0, 10});
  engine.StepFrames(1);
  const Vector3 early = CameraPosition();
  EXPECT_GT(early.z, -6.0f);
  EXPECT_LT(early.z, 0.0f);  // lags behind the car's jump
  engine.StepFrames(30);
  // The target is 10 - 6 = 4, a gap of 10 from the start. With 5% left after 0.5 seconds the
  // camera is about 0.5 short, which sets the tolerance.
  EXPECT_NEAR(CameraPosition().z, 4.0f, 0.5f);  // ~95% there after the damping time
  engine.StepFrames(120);
  EXPECT_NEAR(CameraPosition().z, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
