#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(engine::Evaluate(ease, 0.0f), 0.0f) << "ease " << i;
    EXPECT_FLOAT_EQ(engine::Evaluate(ease, 1.0f), 1.0f) << "ease " << i;
    // Just inside the ends the curves are continuous with them.
    EXPECT_NEAR(engine::Evaluate(ease, 0.0001f), 0.0f, 0.01f) << "ease " << i;
    EXPECT_NEAR(engine::Evaluate(ease, 0.9999f), 1.0f, 0.01f) << "ease " << i;
    // Out of range progress is clamped.
    EXPECT_FLOAT_EQ(engine::Evaluate(ease, -2.0f), 0.0f);
    EXPECT_FLOAT_EQ(engine::Evaluate(ease, 3.0f), 1.0f);
  }
}

TEST(Ease, ShapesInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;

  // Back overshoots past the end before settling; InBack first pulls below the start.
  EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.6f), 1.0f);
  EXPECT_LT(engine::Evaluate(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(engine::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
