/*
 * Evaluates gradients at chosen points and compares all four components within a small tolerance.
 * Colour and alpha have separate key lists, each key being a value followed by its place, and the
 * two are blended independently.
 */
#include "player/color_gradient.h"

#include <gtest/gtest.h>

#include <cmath>

using game::ColorGradient;
using eng::vec3;
using eng::vec4;

namespace {

void ExpectColor(vec4 actual, vec4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

}  // namespace

TEST(ColorGradientTest, BlendsBetweenKeysAndHoldsBeyondThem) {
  // Keys given out of order, colour and alpha keys at different places.
  const ColorGradient g({{vec3(0, 0, 1), 1}, {vec3(1, 0, 0), 0.2f}, {vec3(0, 1, 0), 0.6f}},
                        {{0.5f, 0.5f}, {1, 0}});
  struct Case {
    float t;
    vec4 expected;
  };
  // At 0.4 the colour is halfway between red at 0.2 and green at 0.6, and alpha is 1 - 0.5 * (0.4
  // / 0.5) = 0.6. Not-a-number gives the same result as 0.
  const Case cases[] = {
      {-3, vec4(1, 0, 0, 1)},          // clamped to 0, before the first colour key
      {0, vec4(1, 0, 0, 1)},
      {0.2f, vec4(1, 0, 0, 0.8f)},
      {0.4f, vec4(0.5f, 0.5f, 0, 0.6f)},
      {0.6f, vec4(0, 1, 0, 0.5f)},
      {0.8f, vec4(0, 0.5f, 0.5f, 0.5f)},  // after the last alpha key
      {1, vec4(0, 0, 1, 0.5f)},
      {7, vec4(0, 0, 1, 0.5f)},
      {NAN, vec4(1, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectColor(g.Evaluate(c.t), c.expected);
  }
}

TEST(ColorGradientTest, EmptyGradientIsOpaqueWhiteAndKeysAtOnePlaceDoNotDivideByZero) {
  ExpectColor(ColorGradient().Evaluate(0.3f), vec4(1));
  // Two keys at 0.5 leave a gap of zero width, giving a hard step; exactly at 0.5 the first key
  // wins. The empty alpha list means opaque.
  const ColorGradient step({{vec3(0), 0.5f}, {vec3(1), 0.5f}}, {});
  ExpectColor(step.Evaluate(0.25f), vec4(0, 0, 0, 1));
  ExpectColor(step.Evaluate(0.5f), vec4(0, 0, 0, 1));
  ExpectColor(step.Evaluate(0.75f), vec4(1));
}
