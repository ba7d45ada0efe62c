#pragma once
// Colliders: shapes that take part in physics. A collider on an object with a Rigidbody is that
// body's shape; one under an ancestor with a Rigidbody (and no body of its own) moves with that
// body and keeps its own layer, trigger flag and identity in contacts; any other collider is
// static and follows its transform when it is moved by hand. Sizes scale with the object's
// lossy scale. A disabled collider, or one whose object is switched off or destroyed, leaves
// the physics world, and every contact it had ends with an exit at once.
//
// Contacts end in two ways (physics_world.h has the whole story): a trigger overlap sends its
// exit in the step the overlap ends, so stays come only while the other collider is inside; a
// solid contact sends its exit once it has been missing for more than 2 steps, and its stays go
// on through that grace, which absorbs the flicker of an impact.
//
// A Rigidbody's own shape is the first solid collider on its object (else the first trigger
// there). Other colliders moving with the body are separate kinematic shapes placed at their
// world pose before every step: they report their own contacts and push other bodies, but do
// not stop their body, so put the collider that should carry the body on the body's object.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics_world.h"

namespace eng {

class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  ~Collider() override;
  bool isTrigger() const { return isTrigger_; }
  // Changing the flag of a collider in the world ends its contacts (exits at once); the new
  // kind of contacts begins after the next step.
  void SetTrigger(bool on);
  vec3 center() const { return center_; }
  void SetCenter(vec3 c);
  // The body this collider moves with, or null.
  Rigidbody* attachedRigidbody() const;
  // World-space centre of the shape.
  vec3 boundsCenter() const;
  // Registered with a physics world.
  bool inPhysicsWorld() const { return proxy_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // Applies a change of size or centre to the shape in the world.
  void Rebuild();
  bool isTrigger_ = false;
  vec3 center_{0};

 private:
  friend struct PhysicsWorld::Impl;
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

// Along the object's y axis; height is the whole length, caps included.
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
