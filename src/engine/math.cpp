#include "engine/math.h"

#include <cmath>

namespace eng {

quat FromEuler(vec3 d) {
  const vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) * glm::angleAxis(r.z, vec3(0, 0, 1));
}

vec3 ToEuler(quat q) {
  // Inverse of R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  vec3 deg = glm::degrees(vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    deg[i] = std::fmod(deg[i], 360.0f);
    if (deg[i] < 0) deg[i] += 360.0f;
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

}  // namespace eng
