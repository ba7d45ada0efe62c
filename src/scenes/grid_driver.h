#pragma once
// Drives the body of its object at a constant speed on a heading, turning back on each axis when
// it leaves the square of halfExtent round the origin, and counts the contact events it gets.
// The driven body of the physics-only scene.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/rigidbody.h"

namespace game {

class GridDriver final : public eng::Component {
 public:
  float speed = 0;       // metres per second
  float halfExtent = 0;  // metres
  eng::vec3 heading{0};  // unit length, in the ground plane
  long long contacts = 0;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const eng::Collision&) override { ++contacts; }
  void OnCollisionStay(const eng::Collision&) override { ++contacts; }
  void OnCollisionExit(const eng::Collision&) override { ++contacts; }

 private:
  eng::Ref<eng::Rigidbody> body_;
};

}  // namespace game
