#pragma once
// Colliders: shapes that take part in physics. A collider on an object with a Rigidbody (or
// under an ancestor with one) moves with that body; any other collider is static and follows
// its transform when it is moved by hand. A disabled collider, or one whose object is switched
// off or destroyed, leaves the physics world, and every contact it had ends with an exit.
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  ~Collider() override;
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  vec3 center() const { return center_; }
  void SetCenter(vec3 c);
  // The body this collider moves with, or null.
  Rigidbody* attachedRigidbody() const;
  // World-space bounds.
  vec3 boundsCenter() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class PhysicsWorld;
  // Re-creates the shape after a change of size, centre or trigger flag.
  void Rebuild();
  bool isTrigger_ = false;
  vec3 center_{0};
  ColliderProxy* proxy_ = nullptr;  // owned by the physics world while in it
};

class BoxCollider final : public Collider {
 public:
  vec3 size() const { return size_; }
  void SetSize(vec3 s);

 private:
  vec3 size_{1};
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  float radius_ = 0.5f;
};

// Along the object's y axis.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  void SetRadius(float r);
  void SetHeight(float h);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace eng
