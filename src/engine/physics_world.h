#pragma once
// Physics on Bullet: layers 0..31 with a symmetric collision matrix, fixed steps of 0.02 s,
// raycasts, and contact events found by diffing touching pairs after every step. Events are
// delivered after the step, to the components of both objects.
#include <cstdint>
#include <memory>

#include "engine/math.h"
#include "engine/system.h"

namespace eng {

class Collider;
class World;

struct RaycastHit {
  Collider* collider = nullptr;
  vec3 point{0};
  vec3 normal{0};
  float distance = 0;
};

class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // Every pair of layers collides until told otherwise.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  void SetGravity(vec3 g);
  vec3 gravity() const;

  // Nearest hit along the ray within maxDistance, against layers in `layerMask` (bit per layer).
  bool Raycast(vec3 origin, vec3 direction, float maxDistance, RaycastHit* hit,
               std::uint32_t layerMask = 0xffffffffu) const;

  void FixedStep(float dt) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
