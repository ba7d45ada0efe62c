/*
 * Keeps a body's settings in the component and passes them on to a Bullet body while one is
 * registered. OnEnable registers with the world's physics, OnDisable or destruction removes the
 * body, and proxy_ is the link in between. With proxy_ null, setters just store their value and
 * motion calls do nothing. Calls that set velocity or add force also skip kinematic bodies, and
 * wake the body before acting on it.
 */
#include "engine/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/physics_proxies.h"
#include "engine/physics_world_impl.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/world.h"

namespace eng {

Rigidbody::~Rigidbody() {
  if (proxy_) proxy_->impl->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (proxy_) return;
  PhysicsWorld* physics = world().GetSystem<PhysicsWorld>();
  if (!physics) {
    log::Warning("'" + gameObject()->name + "': a rigid body was switched on in a world without physics; it is not simulated");
    return;
  }
  physics->impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (proxy_) proxy_->impl->RemoveBody(*this);
}

void Rigidbody::SetMass(float kg) {
  // Written as !(kg > 0) so that NaN is refused too: kg <= 0 would be false for it.
  if (!(kg > 0) || !std::isfinite(kg)) {
    log::Warning("'" + gameObject()->name + "': mass " + std::to_string(kg) + " is not a positive number; keeping " +
                 std::to_string(mass_));
    return;
  }
  mass_ = kg;
  if (proxy_) proxy_->impl->BodyMassChanged(*proxy_);
}

void Rigidbody::SetKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  if (proxy_) proxy_->impl->BodyTypeChanged(*proxy_);
}

void Rigidbody::SetUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  if (!proxy_) return;
  proxy_->impl->ApplySettings(*proxy_);
  // A sleeping body is not integrated, so without this it would ignore the new gravity setting
  // until something else woke it.
  proxy_->body->activate(true);
}

void Rigidbody::SetDrag(float d) {
  if (!std::isfinite(d)) return;
  // Negative drag would speed the body up each step, so it becomes 0.
  drag_ = d < 0 ? 0 : d;
  if (proxy_) proxy_->impl->ApplySettings(*proxy_);
}

void Rigidbody::SetAngularDrag(float d) {
  if (!std::isfinite(d)) return;
  angularDrag_ = d < 0 ? 0 : d;
  if (proxy_) proxy_->impl->ApplySettings(*proxy_);
}

void Rigidbody::SetConstraints(std::uint32_t c) {
  constraints_ = c;
  if (!proxy_) return;
  proxy_->impl->ApplySettings(*proxy_);
  btRigidBody& b = *proxy_->body;
  // Must follow ApplySettings, as it relies on the body's new factors: with a linear factor of (1,
  // 0, 1), a velocity of (2, 3, 4) becomes (2, 0, 4).
  b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
  b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
}

vec3 Rigidbody::velocity() const { return proxy_ ? ToGlm(proxy_->body->getLinearVelocity()) : vec3(0); }

void Rigidbody::SetVelocity(vec3 v) {
  if (!proxy_ || kinematic_) return;
  btRigidBody& b = *proxy_->body;
  b.activate(true);
  b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
}

vec3 Rigidbody::angularVelocity() const { return proxy_ ? ToGlm(proxy_->body->getAngularVelocity()) : vec3(0); }

void Rigidbody::SetAngularVelocity(vec3 w) {
  if (!proxy_ || kinematic_) return;
  btRigidBody& b = *proxy_->body;
  b.activate(true);
  b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
}

vec3 Rigidbody::worldCenterOfMass() const {
  return proxy_ ? ToGlm(proxy_->body->getCenterOfMassPosition()) : gameObject()->position();
}

void Rigidbody::AddForce(vec3 f, ForceMode mode) {
  // A zero force returns before activate, so it does not wake a sleeping body.
  if (!proxy_ || kinematic_ || f == vec3(0)) return;
  btRigidBody& b = *proxy_->body;
  b.activate(true);
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(f)); break;
    // Bullet divides by the mass, so multiplying by it first cancels out: 3 m/s² on 2 kg is
    // applied as 6 N.
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(f) * mass_); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(f) * mass_); break;
  }
}

void Rigidbody::AddTorque(vec3 t, ForceMode mode) {
  if (!proxy_ || kinematic_ || t == vec3(0)) return;
  btRigidBody& b = *proxy_->body;
  b.activate(true);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(ToBt(t)); break;
    case ForceMode::Acceleration:
      // Rotation resists through an inertia tensor, which mass_ would not cancel, so one fixed
      // step's worth of change goes straight into the angular velocity.
      b.setAngularVelocity(b.getAngularVelocity() + ToBt(t) * b.getAngularFactor() * Time::kFixedDeltaTime);
      break;
    case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(t)); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + ToBt(t) * b.getAngularFactor()); break;
  }
}

void Rigidbody::AddExplosionForce(float force, vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  if (!proxy_ || kinematic_) return;
  const vec3 at = worldCenterOfMass();
  float strength = force;
  if (radius > 0) {
    const float d = glm::length(at - center);
    if (d >= radius) return;
    // With force 100, radius 10 and distance 4 the push is 100 * (1 - 0.4) = 60.
    strength *= 1 - d / radius;
  }
  const vec3 from = center - vec3(0, upwardsModifier, 0);
  const vec3 away = at - from;
  const float length = glm::length(away);
  // The upward fallback also avoids dividing by a length near zero.
  AddForce((length > kEpsilon ? away / length : vec3(0, 1, 0)) * strength, mode);
}

void Rigidbody::WakeUp() {
  if (proxy_) proxy_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!proxy_ || kinematic_) return;
  btRigidBody& b = *proxy_->body;
  // Cleared first so that the body does not resume its old motion when it wakes.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const { return proxy_ && proxy_->body->getActivationState() == ISLAND_SLEEPING; }

}  // namespace eng
