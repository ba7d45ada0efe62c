/*
 * Keeps colour keys and alpha keys in two separate lists and samples both with the same template.
 * SetKeys sorts the lists, and Sample depends on that order.
 */
#include "player/color_gradient.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Finds the first key at or after t and blends towards it from the key before. With value 0 at
// time 0 and 10 at time 0.5, t = 0.2 gives k = 0.4 and the result 4.
template <class Key, class Value>
Value Sample(const std::vector<Key>& keys, float t, Value Key::*value, Value none) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return keys.front().*value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t > b.time) continue;
    const float span = b.time - a.time;
    const float k = span > 0 ? (t - a.time) / span : 1.0f;
    return a.*value + (b.*value - a.*value) * k;
  }
  return keys.back().*value;
}

}  // namespace

void ColorGradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  // Keys with equal times keep their given order, which decides the two sides of a hard colour
  // step.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

eng::vec4 ColorGradient::Evaluate(float t) const {
  // NaN is replaced first, so it samples the start of the gradient.
  t = std::isnan(t) ? 0.0f : eng::Clamp01(t);
  const eng::vec3 rgb = Sample(colorKeys_, t, &GradientColorKey::color, eng::vec3(1));
  const float alpha = Sample(alphaKeys_, t, &GradientAlphaKey::alpha, 1.0f);
  return eng::vec4(rgb, alpha);
}

}  // namespace game
