#pragma once
// What a solid contact event tells each side.
#include <vector>

#include "engine/math.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  vec3 point{0};
  vec3 normal{0};  // pointing from the other collider towards this one
  float separation = 0;
};

struct Collision {
  Collider* collider = nullptr;       // the other side's collider
  SceneObject* gameObject = nullptr;  // the other side's collider's object
  Rigidbody* rigidbody = nullptr;     // the other side's body, null for a static collider
  vec3 relativeVelocity{0};       // the other side's velocity minus this side's, at the contact
  std::vector<ContactPoint> contacts;  // touching points; none in an exit
};

}  // namespace eng
