/*
 * Forwards the public physics calls to Impl, which owns the colliders, bodies, contacts and
 * shapes. The layer calls check their arguments first, because layer numbers index an array of
 * masks and serve as shift counts.
 */
#include "engine/physics_world.h"

#include <string>

#include "engine/log.h"
#include "engine/physics_world_impl.h"

namespace eng {

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Defined here, where Impl is a complete type, as destroying the unique_ptr requires.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    log::Warning("layer collision " + std::to_string(layerA) + "/" + std::to_string(layerB) +
                 " names a layer outside 0..31; the matrix is unchanged");
    return;
  }
  impl_->SetLayerCollision(layerA, layerB, collide);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  // SetLayerCollision sets or clears the bit in both layers' masks, so looking at one side is
  // enough.
  return (impl_->layerMasks[layerA] >> layerB) & 1u;
}

void PhysicsWorld::SetGravity(vec3 g) { impl_->SetGravity(g); }

vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

// Although const, this syncs hand-moved objects and can wake bodies: constness does not reach
// through impl_.
bool PhysicsWorld::Raycast(vec3 origin, vec3 direction, float maxDistance, RaycastHit* hit, std::uint32_t layerMask,
                           bool hitTriggers) const {
  return impl_->Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::contactCount() const { return impl_->contacts.size(); }
std::size_t PhysicsWorld::shapeCount() const { return impl_->shapes.size(); }

}  // namespace eng
