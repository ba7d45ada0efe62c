#pragma once
// The Bullet side of PhysicsWorld. Static colliders are put straight into the broadphase and
// kept out of Bullet's object list, so nothing per step is proportional to their number: the
// step walks only bodies and the colliders that move with them, and only objects moved by hand
// are synced.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/contact_tracker.h"
#include "engine/ordered_pair_cache.h"
#include "engine/physics_proxies.h"
#include "engine/physics_world.h"
#include "engine/ref.h"
#include "engine/shape_cache.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
class World;

struct PhysicsWorld::Impl {
  explicit Impl(World& world);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Registration, from the components' OnEnable and OnDisable.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool notify);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  // Changes made through the components.
  void ColliderChanged(ColliderProxy& p);  // size or centre
  void TriggerChanged(Collider& c);
  void BodyTypeChanged(BodyProxy& b);  // kinematic flag
  void BodyMassChanged(BodyProxy& b);
  void ApplySettings(BodyProxy& b);  // damping, constraints, gravity

  void SyncMoved();
  void Step(float dt);
  bool Raycast(vec3 origin, vec3 direction, float maxDistance, RaycastHit* hit, std::uint32_t layerMask,
               bool hitTriggers);
  void SetLayerCollision(int a, int b, bool collide);
  void SetGravity(vec3 g);

  // Broadphase pair filter: layers, then the event rules (see physics_world.h), so pairs
  // that could never report or respond are never created.
  struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  BodyProxy* FindBody(const SceneObject* from) const;
  void Attach(ColliderProxy& p, BodyProxy* b);
  void Detach(ColliderProxy& p);
  void MakeStatic(ColliderProxy& p);
  void MakeFollower(ColliderProxy& p);
  void SetPrimary(BodyProxy& b, ColliderProxy* p);
  void BuildBody(BodyProxy& b);
  void BodyShapeChanged(BodyProxy& b);
  void Insert(ColliderProxy& p);  // its own Bullet object
  void Erase(ColliderProxy& p);
  void InsertBody(BodyProxy& b);
  void EraseBody(BodyProxy& b);
  void Reinsert(ColliderProxy& p);
  bool RefreshShape(ColliderProxy& p);  // true when the shape changed
  bool RescaleShape(ColliderProxy& p);  // RefreshShape, when the object's scale changed
  btTransform ColliderPose(const ColliderProxy& p) const;
  btTransform BodyPose(const BodyProxy& b) const;
  void SyncObject(SceneObject& o);
  void SyncCollider(ColliderProxy& p);
  void SyncBody(BodyProxy& b);
  void MoveStatic(ColliderProxy& p, bool shapeChanged);
  void MoveFollower(ColliderProxy& p, bool shapeChanged);
  void WakeAround(const btCollisionObject& o);
  void WriteBack(float dt);
  void FlushRetired();
  int Group(int layer) const { return static_cast<int>(1u << layer); }
  int Mask(int layer) const { return static_cast<int>(layerMasks[layer]); }

  World& world;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<OrderedPairCache> pairs;  // outlives the broadphase, which does not own it
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  PairFilter filter;
  btEmptyShape emptyShape;
  ShapeCache shapes;
  ContactTracker contacts;
  std::uint32_t layerMasks[32];
  vec3 gravity{0, -9.81f, 0};
  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<std::unique_ptr<ColliderProxy>> retired;  // freed when no delivery is running
  std::vector<BodyProxy*> writeBack;
  std::vector<Ref<SceneObject>> spareMoved;  // the buffer the world's list of moved objects swaps with
  std::uint32_t nextId = 1;
  int filedAtRest = 0;  // statics filed since the resting tree was last rebuilt
  int nestedBodies = 0;
};

}  // namespace eng
