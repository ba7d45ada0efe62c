#pragma once
// The movement of the rover and of the alien miners: sets the velocity of the object's rigid body
// and turns the object towards where it drives, at a limited rate. It alone turns the object: it
// freezes the rotation of the body, so contacts never turn it.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/rigidbody.h"

namespace game {

class Motor final : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody> rb;  // the object's own body, taken on creation; its rotation frozen
  float speed = 0;              // scene units per second; scene setting (the rover's comes from its upgrade)
  float rotationSpeed = 0;      // radians per second; scene setting

  // Velocity = dir * speed. `dir` is normally of length 1.
  void JoystickMovement(eng::vec3 dir);
  // Turns the forward direction towards `dir` by at most rotationSpeed * frame time, with world
  // up as up. A zero `dir` leaves the heading as it is.
  void RotateTowardsDirection(eng::vec3 dir);
  // Adds dir * speed to the velocity.
  void SlideMovement(eng::vec3 dir);
  // Moves the object by dir * distance over 0.5 s with the tween service's default ease.
  void SwipeMovement(eng::vec3 dir, float distance);
  void SetSpeed(float newSpeed) { speed = newSpeed; }

  void Awake() override;

 private:
  eng::Rigidbody* Body();
  bool warnedNoBody_ = false;
};

}  // namespace game
