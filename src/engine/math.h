#pragma once
// Conventions: +x right, +y up, +z forward (a left-handed world, as common engines use).
// Angles in degrees where they are called Euler angles, radians elsewhere.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr float kEpsilon = 1e-5f;

// Rotation from Euler angles in degrees, applied z, then x, then y.
quat FromEuler(vec3 degrees);
// Euler angles in degrees (each 0..360) of a rotation.
vec3 ToEuler(quat q);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible;
// identity for a zero forward.
quat LookRotation(vec3 forward, vec3 up = vec3(0, 1, 0));
// A zero vector normalises to zero.
vec3 SafeNormalize(vec3 v);
vec2 SafeNormalize(vec2 v);
// Turns `current` towards `target` by at most maxRadians, moving its length towards the target's
// by at most maxMagnitude.
vec3 RotateTowards(vec3 current, vec3 target, float maxRadians, float maxMagnitude);
vec3 MoveTowards(vec3 current, vec3 target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Non-negative remainder, for indexes that wrap: Mod(-1, 4) == 3.
inline int Mod(int a, int n) { return n <= 0 ? 0 : ((a % n) + n) % n; }
// Perceived brightness of an sRGB colour, 0 (black) to 1 (white).
float RelativeLuminance(vec3 srgb);
// How well two colours stand apart: 1 (the same) to 21 (black on white); 3 or more reads as a
// shape, 4.5 or more as text.
float ContrastRatio(vec3 a, vec3 b);

}  // namespace eng
