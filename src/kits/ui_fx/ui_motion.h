#pragma once
// The distance rule the interface motion effects share: two places count as one within 0.00001,
// and a step never goes past its goal nor backwards (a speed of 0 or less stands still).
#include <algorithm>

#include "engine/math.h"

namespace game::motion {

inline constexpr float kSamePlace = 0.00001f;

template <class V>
bool SamePlace(const V& a, const V& b) {
  return glm::length(a - b) < kSamePlace;
}

template <class V>
V MoveTowards(const V& from, const V& to, float maxStep) {
  const V d = to - from;
  const float length = glm::length(d);
  const float step = std::max(0.f, maxStep);
  return length <= step ? to : from + d / length * step;
}

}  // namespace game::motion
