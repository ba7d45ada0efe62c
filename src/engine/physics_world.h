#pragma once
// Physics on Bullet: layers 0..31 with a symmetric collision matrix, fixed steps of 0.02 s,
// raycasts, and contact events found by diffing touching pairs after every step.
//
// Added by the game, app or test with world.AddSystem<PhysicsWorld>(world); colliders and
// bodies find it with world.GetSystem<PhysicsWorld>() when they are switched on.
//
// Each FixedStep(dt), called by the world after each FixedUpdate pass:
//   1. objects moved by hand since the last step are synced: static and kinematic colliders
//      and children of bodies go to their transform, dynamic bodies are teleported (keeping
//      their velocity), layer and scale changes are applied;
//   2. one Bullet step of exactly dt;
//   3. dynamic bodies that moved write their pose back to their objects;
//   4. contact events are dispatched.
//
// Contact events. A pair touches when its contact manifold has a point at a distance of at
// most 1 mm. Touching pairs are sorted by the colliders' registration order and diffed
// against the previous step: a new pair is an enter and a lasting pair a stay (one in every
// step). A trigger pair that is missing is an exit in that same step, so stays come only while
// the overlap lasts. A solid pair is an exit once it has been missing for more than 2
// consecutive steps; the grace absorbs the flicker of an impact, during which stays keep coming
// with the last known contact points.
// A pair is a trigger pair when either side is a trigger (OnTriggerEnter/Stay/Exit with the
// other collider), otherwise solid (OnCollisionEnter/Stay/Exit with a Collision). Events go to
// the components of both colliders' objects and of each side's body object when that is
// another object, each told about the other side, and only to components that are enabled
// and active and whose object is not being destroyed at the moment of the call.
//   - Solid pairs need a dynamic body on one side (a collider on a child of a dynamic body
//     counts); kinematic against static or kinematic reports nothing, as in common engines.
//   - Trigger pairs need a body (dynamic or kinematic) on one side; trigger-trigger pairs and
//     pairs of two static colliders report nothing.
//   - A collider that leaves (disabled, object switched off or destroyed, trigger flag
//     changed) ends each of its pairs with an exit at once, from inside its OnDisable.
//   - Sleeping bodies keep their contacts: stays continue until a side moves or leaves.
//   - Bullet finds contacts before it integrates, so events describe the poses at the start
//     of the step: a body that a step moves into contact is reported after the next step, as
//     with common engines. Objects moved by hand are synced before the step, so their
//     contacts show after that same step.
#include <cstddef>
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

  // Every pair of layers collides until told otherwise. A change re-files the colliders of
  // both layers, so pairs that are now filtered out end with an exit (solid ones after the
  // grace steps).
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  void SetGravity(vec3 g);
  vec3 gravity() const;

  // Nearest hit along the ray within maxDistance (capped at 100 km) against colliders on the
  // layers in `layerMask` (bit per layer). Trigger colliders are skipped unless hitTriggers
  // is set. Objects moved by hand since the last step are synced first, so the ray sees them
  // where they are now. A zero direction hits nothing. `hit` may be null.
  bool Raycast(vec3 origin, vec3 direction, float maxDistance, RaycastHit* hit,
               std::uint32_t layerMask = 0xffffffffu, bool hitTriggers = false) const;

  void FixedStep(float dt) override;

  // For tests and benchmarks.
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;
  std::size_t contactCount() const;  // tracked touching pairs
  std::size_t shapeCount() const;    // distinct shared shapes

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
