#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

quat FromEuler(vec3 d) {
  const vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) * glm::angleAxis(r.z, vec3(0, 0, 1));
}

vec3 ToEuler(quat q) {
  // R = Ry * Rx * Rz takes +z to (cos x sin y, -sin x, cos x cos y), which gives the pitch and
  // the yaw; the roll is what is left of the rotation, so near straight up or down, where the
  // yaw is ill-defined, the roll takes up the yaw's error and the angles still name q.
  q = glm::normalize(q);
  const vec3 f = q * vec3(0, 0, 1);
  const float y = std::atan2(f.x, f.z);
  const float x = std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z));
  const quat roll = glm::inverse(glm::angleAxis(y, vec3(0, 1, 0)) * glm::angleAxis(x, vec3(1, 0, 0))) * q;
  const float z = 2 * std::atan2(roll.z, roll.w);
  vec3 deg = glm::degrees(vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    deg[i] = std::fmod(deg[i], 360.0f);
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 360.0f) deg[i] = 0;  // a tiny negative angle rounds up to 360
  }
  return deg;
}

quat LookRotation(vec3 forward, vec3 up) {
  const float len = glm::length(forward);
  if (len < kEpsilon) return quat(1, 0, 0, 0);
  const vec3 f = forward / len;
  vec3 r = glm::cross(up, f);
  if (glm::length(r) < kEpsilon) r = glm::cross(std::fabs(f.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0), f);
  r = glm::normalize(r);
  const vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

vec3 SafeNormalize(vec3 v) {
  const float l = glm::length(v);
  return l < 1e-7f ? vec3(0) : v / l;
}

vec2 SafeNormalize(vec2 v) {
  const float l = glm::length(v);
  return l < 1e-7f ? vec2(0) : v / l;
}

vec3 RotateTowards(vec3 current, vec3 target, float maxRadians, float maxMagnitude) {
  const float lc = glm::length(current), lt = glm::length(target);
  if (lc < 1e-7f || lt < 1e-7f) return MoveTowards(current, target, maxMagnitude);
  const vec3 a = current / lc, b = target / lt;
  const float dot = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(dot);
  const float newLen = MoveTowards(lc, lt, maxMagnitude);
  if (angle <= maxRadians || angle < 1e-6f) return b * newLen;
  vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {
    axis = glm::cross(a, std::fabs(a.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0));
  }
  axis = glm::normalize(axis);
  return glm::angleAxis(maxRadians, axis) * a * newLen;
}

vec3 MoveTowards(vec3 current, vec3 target, float maxDistance) {
  const vec3 d = target - current;
  const float l = glm::length(d);
  if (l <= maxDistance || l < 1e-7f) return target;
  return current + d / l * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float RelativeLuminance(vec3 srgb) {
  auto linear = [](float c) {
    c = Clamp01(c);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(srgb.r) + 0.7152f * linear(srgb.g) + 0.0722f * linear(srgb.b);
}

float ContrastRatio(vec3 a, vec3 b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace eng
