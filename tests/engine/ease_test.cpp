/*
 * Samples the easing curves and checks their exact ends, known points in between and overall
 * shape. Curves are compared as plain functions of progress from 0 to 1, with no state between
 * calls.
 */
#include "engine/ease.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// A curve missing from this list escapes the check of its ends.
const std::vector<Ease> kAll = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,       Ease::InOutSine, Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,      Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// Ends are compared exactly, so that a finished animation rests on its goal. Progress outside 0 to
// 1 is clamped, as the inputs -0.5 and 1.5 show.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (Ease e : kAll) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(Evaluate(e, 0), 0.f);
    EXPECT_EQ(Evaluate(e, 1), 1.f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.f);
    // Close to the ends the curves are close to the ends too (no jump at the last frame).
    EXPECT_NEAR(Evaluate(e, 0.9999f), 1.f, 0.01f);
    EXPECT_NEAR(Evaluate(e, 0.0001f), 0.f, 0.01f);
  }
}

TEST(Ease, PointsInBetween) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
  // OutBounce at 1 / 2.75 is 7.5625 / (2.75 * 2.75) = 1.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::OutBack, 0.7f, 1.0801995f},  // overshoots the goal
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.25f, 0.011969444f},
      {Ease::InOutElastic, 0.75f, 0.98803056f},
      {Ease::OutBounce, 1 / 2.75f, 1.f},  // the first bounce touches the goal
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.ease) << " at " << c.t);
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f);
  }
}

TEST(Ease, InOutCurvesArePointSymmetricAndPlainOnesNeverGoBack) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack, Ease::InOutElastic,
                 Ease::InOutBounce}) {
    // Symmetry about (0.5, 0.5) makes mirrored values add up to 1: InOutQuad gives 0.125 at 0.25
    // and 0.875 at 0.75.
    for (float t = 0; t <= 1; t += 0.05f) EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1.f, 1e-5f);
  }
  // Back, elastic and bounce curves are left out because they overshoot or turn back on purpose:
  // OutBack is already at 1.08 at 0.7.
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}) {
    float last = 0;
    for (float t = 0.01f; t <= 1; t += 0.01f) {
      const float v = Evaluate(e, t);
      EXPECT_GE(v, last);
      EXPECT_LE(v, 1.f);
      last = v;
    }
  }
}

}  // namespace
}  // namespace eng
