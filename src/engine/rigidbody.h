#pragma once
// A simulated body. Dynamic bodies write their pose back to their object after each physics
// step and are teleported (keeping their velocity) when their object is moved by hand;
// kinematic ones follow their object's transform and push dynamic bodies as they go.
//
// Settings may be changed at any time. While the body is not in a physics world (no world,
// disabled, object inactive) velocity reads zero and forces, impulses and velocity changes
// are ignored.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics_world.h"

namespace eng {

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Frozen axes are world axes.
enum RigidbodyConstraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct BodyProxy;

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);  // must be positive and finite; otherwise kept, with a warning
  bool isKinematic() const { return kinematic_; }
  // Becoming dynamic starts from rest.
  void SetKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // Linear damping as common engines define it: each step the velocity is multiplied by
  // max(0, 1 - drag * dt). angularDrag likewise for the angular velocity.
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  std::uint32_t constraints() const { return constraints_; }
  // Frozen axes lose their velocity at once and take no forces.
  void SetConstraints(std::uint32_t c);

  // Setting a velocity or adding a force wakes a sleeping body.
  vec3 velocity() const;
  void SetVelocity(vec3 v);
  vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(vec3 w);
  // The body's centre (its shape's centre) in world space.
  vec3 worldCenterOfMass() const;

  void AddForce(vec3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(vec3 t, ForceMode mode = ForceMode::Force);
  // A push away from `center` of `force` at the centre, falling off linearly with the distance
  // from `center` to the body's centre to nothing at `radius` (a radius of 0 pushes with full
  // strength at any distance). The direction is taken from a centre lowered by
  // `upwardsModifier`, which throws bodies upwards; a body exactly at the centre is pushed up.
  void AddExplosionForce(float force, vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // A dynamic body slower than 0.1 m/s and 0.1 rad/s for 0.4 s falls asleep until something
  // touches, pushes or moves it; its contacts stay reported while it sleeps.
  void WakeUp();
  // Stops the body and puts it to sleep until something touches or moves it.
  void Sleep();
  bool IsSleeping() const;
  // Registered with a physics world.
  bool inPhysicsWorld() const { return proxy_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld::Impl;
  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  std::uint32_t constraints_ = 0;
  BodyProxy* proxy_ = nullptr;
};

}  // namespace eng
