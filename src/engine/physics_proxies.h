#pragma once
// The physics world's records of registered colliders and bodies, and the Bullet objects that
// stand for them. Internal to the physics files; nothing outside them includes Bullet.
//
// Every registered collider is exactly one Bullet object, so a contact names the collider
// itself:
//   Static   - no body above it: a static object (mass 0, sleeping, kept out of Bullet's
//              per-step object list) that follows its transform when moved by hand.
//   Primary  - the shape of the Rigidbody on its own object: the body's Bullet rigid body.
//   Follower - any other collider that moves with a body (a second collider on the body's
//              object, or one on a child without a body of its own): its own kinematic object,
//              placed at its world pose at every sync. It reports its own contacts on its own
//              layer and pushes other bodies, but does not stop its body.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/physics_world.h"
#include "engine/shape_cache.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
struct BodyProxy;

enum class ProxyRole : std::uint8_t { Static, Primary, Follower };

struct ColliderProxy {
  PhysicsWorld::Impl* impl = nullptr;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  std::uint32_t id = 0;  // registration order; pairs and events are sorted by it
  ProxyRole role = ProxyRole::Static;
  BodyProxy* body = nullptr;
  // The body this collider last moved with, for the events of a collider that is leaving.
  Rigidbody* eventBody = nullptr;
  SceneObject* eventBodyObject = nullptr;
  std::unique_ptr<btCollisionObject> own;  // Static and Follower roles
  btCollisionShape* shape = nullptr;       // shared, from the shape cache
  ShapeKey shapeKey;
  vec3 center{0};  // the collider's centre scaled by its object's scale, in object axes
  vec3 scale{0};   // the object's scale the shape and centre were made for
  int layer = 0;
  bool trigger = false;
  bool alive = true;
  int pairs = 0;  // tracked contact pairs naming it
  std::size_t slot = 0;
};

struct BodyProxy {
  PhysicsWorld::Impl* impl = nullptr;
  Rigidbody* rigidbody = nullptr;
  SceneObject* object = nullptr;
  std::unique_ptr<btRigidBody> body;
  ColliderProxy* primary = nullptr;
  std::vector<ColliderProxy*> attached;  // primary and followers
  vec3 offset{0};  // the body's origin from its object's origin, in object axes
  vec3 preStepVelocity{0};
  int depth = 0;  // ancestors of its object; parents write back before children
  bool kinematic = false;
  bool nested = false;  // has a body above it
  bool inWorld = false;
  bool wasActive = true;
  std::size_t slot = 0;
};

inline btVector3 ToBt(vec3 v) { return btVector3(v.x, v.y, v.z); }
inline vec3 ToGlm(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline quat ToGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace eng
