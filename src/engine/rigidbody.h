#pragma once
// A simulated body. Dynamic bodies write their pose back to their object after each physics
// step; kinematic ones follow their object's transform.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum RigidbodyConstraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

struct BodyProxy;

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  float drag() const { return drag_; }  // linear damping
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  std::uint32_t constraints() const { return constraints_; }
  void SetConstraints(std::uint32_t c);

  vec3 velocity() const;
  void SetVelocity(vec3 v);
  vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(vec3 w);

  void AddForce(vec3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(vec3 t, ForceMode mode = ForceMode::Force);
  // Full strength at the centre, none at the radius; `upwardsModifier` lifts the apparent centre
  // below the body, as common engines do.
  void AddExplosionForce(float force, vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  std::uint32_t constraints_ = 0;
  BodyProxy* proxy_ = nullptr;
};

}  // namespace eng
