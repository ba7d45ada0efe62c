#pragma once
// Drifts its object along a direction at a constant speed while `doMove` is set: in physics
// steps through its rigid body's velocity, or once per frame after all other per-frame work by
// moving it. In the physics mode an axis the direction leaves at 0 keeps its velocity, so gravity
// and pushes act freely there.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/rigidbody.h"

namespace game {

class Move final : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody> rb;  // taken when created
  eng::vec3 direction{0, 0, 1};
  float movementSpeed = 0;  // units per second
  bool localDirection = false;  // direction in the object's own axes
  bool doMove = false;
  bool usePhysicsStep = false;

  void StartMovement() { doMove = true; }
  void StopMovement() { doMove = false; }
  // The normalised direction of travel in world space; zero for a zero direction.
  eng::vec3 MovementDirection() const;

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  bool warned_ = false;
};

}  // namespace game
