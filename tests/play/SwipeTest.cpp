#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "play/SwipeManager.h"

namespace {

constexpr float Dpi = 100.0f;
constexpr float Frame = 1.0f / 60.0f;

// A swipe manager fed by hand: strokes at a raw angle (degrees clockwise from up) and a
// speed in inches per second, one frame at a time.
class SwipeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Time().fixedStep = true;
    swipes = &engine::SceneObject::Create("Swipes").AddComponent<SwipeManager>();
    swipes->OnSwipe.AddListener(this, [this](Point d) { seen.push_back(d); });
    swipes->OnBeginDrag(pointer);
  }

  void Stroke(float degrees, float inchesPerSecond, int frames) {
    const float radians = degrees * 3.14159265f / 180.0f;
    const float pixels = inchesPerSecond * Dpi * Frame;
    for (int i = 0; i < frames; ++i) {
      // Screen y grows downwards, so "up" on the screen is -y.
      pointer += engine::Vector2(std::sin(radians), -std::cos(radians)) * pixels;
      swipes->OnDrag(pointer);
      swipes->Recognize(Frame, Dpi);
    }
  }

  engine::Engine engine;
  SwipeManager* swipes = nullptr;
  engine::Vector2 pointer{500.0f, 800.0f};
  std::vector<Point> seen;
};

}  // namespace

TEST_F(SwipeFixture, RawAnglesMapToDirectionsThroughTheSkew) {
  struct Case {
    float degrees;
    Point expected;
  };
  for (const Case& c : {Case{0, Point::up}, Case{60, Point::up}, Case{65, Point::right}, Case{90, Point::right},
                        Case{150, Point::right}, Case{155, Point::down}, Case{240, Point::down},
                        Case{245, Point::left}, Case{330, Point::left}, Case{335, Point::up}}) {
    seen.clear();
    swipes->OnBeginDrag(pointer);
    Stroke(c.degrees, 3.0f, 3);
    ASSERT_EQ(seen.size(), 1u) << c.degrees;
    EXPECT_EQ(seen[0], c.expected) << c.degrees;
  }
}

TEST_F(SwipeFixture, OnlyADragReachingTheActivationSpeedSwipesAndOnlyOnce) {
  Stroke(90.0f, 2.4f, 30);
  EXPECT_TRUE(seen.empty());
  Stroke(90.0f, 2.55f, 30);  // keeps going fast in one direction: one swipe
  EXPECT_EQ(seen, std::vector<Point>{Point::right});
}

TEST_F(SwipeFixture, BendingThroughMoreThanTheRemainAngleOrPausingSwipesAgain) {
  Stroke(0.0f, 3.0f, 5);
  Stroke(100.0f, 3.0f, 5);  // bends by 100 degrees: the same swipe
  EXPECT_EQ(seen.size(), 1u);
  Stroke(230.0f, 3.0f, 5);  // 130 degrees from where it started
  EXPECT_EQ(seen, (std::vector<Point>{Point::up, Point::down}));

  Stroke(230.0f, 0.2f, 2);  // slows below 0.25 in/s: the swipe ends
  Stroke(230.0f, 3.0f, 2);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SwipeFixture, ANewStrokeStartsFreshAndNoDensityMeansNoSwipe) {
  Stroke(90.0f, 3.0f, 3);
  // A new stroke far from where the last one ended measures from its own press.
  pointer = engine::Vector2(100.0f, 100.0f);
  swipes->OnBeginDrag(pointer);
  swipes->OnDrag(pointer);
  swipes->Recognize(Frame, Dpi);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(swipes->SwipeActive());

  // A screen that reports 0 dots per inch gives no finite speed: nothing happens.
  pointer += engine::Vector2(0.0f, -50.0f);
  swipes->OnDrag(pointer);
  swipes->Recognize(Frame, 0.0f);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SwipeFixture, AMouseDragOnAScreenWithoutADensitySwipesThroughThePointer) {
  engine::Input::ReleaseAll();
  engine::Input::SetScreen({540.0f, 960.0f}, 0.0f);
  // Press, then drag left 40 pixels a frame (15 in/s at the assumed 160 dpi), then let go.
  const int id = engine.AddSystem(engine::FramePhase::Input, 0, [frame = 0]() mutable {
    const engine::Vector2 at(300.0f - 40.0f * static_cast<float>(frame), 500.0f);
    if (frame == 0) engine::Input::SetPointer(true, at);
    else if (frame < 4) engine::Input::MovePointer(at);
    else engine::Input::SetPointer(false, at);
    ++frame;
  });
  engine.StepFrames(6);
  engine.RemoveSystem(id);
  engine::Input::ReleaseAll();
  EXPECT_EQ(seen, std::vector<Point>{Point::left});
}
