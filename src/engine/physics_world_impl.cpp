#include "engine/physics_world_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/collider.h"
#include "engine/log.h"
#include "engine/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/world.h"

namespace eng {

namespace {

// Bullet's defaults (0.8 m/s, 1 rad/s) put slowly rolling or coasting bodies to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kMaxRayLength = 1.0e5f;
// Seconds at rest before a body sleeps, as in common engines; Bullet alone waits 2 s.
constexpr float kSleepDelay = 0.4f;
// Statics filed since the resting tree was last rebuilt that make a rebuild worth it.
constexpr int kRebuildAfter = 1024;

// Bullet damps by (1 - b)^dt per step; common engines by max(0, 1 - drag * dt).
float DragToDamping(float drag) {
  const float dt = Time::kFixedDeltaTime;
  const float perStep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * dt);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

ShapeKey KeyFor(const Collider& c, vec3 scale) {
  const vec3 s = glm::abs(scale);
  if (const auto* box = ExactCast<BoxCollider>(&c)) return ShapeKey::MakeBox(glm::abs(box->size()) * s * 0.5f);
  if (const auto* sphere = ExactCast<SphereCollider>(&c))
    return ShapeKey::MakeSphere(std::fabs(sphere->radius()) * std::max({s.x, s.y, s.z}));
  if (const auto* capsule = ExactCast<CapsuleCollider>(&c)) {
    const float r = std::fabs(capsule->radius()) * std::max(s.x, s.z);
    return ShapeKey::MakeCapsule(r, std::max(0.0f, std::fabs(capsule->height()) * s.y - 2 * r));
  }
  return ShapeKey{};
}

bool SamePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return std::min((qa - qb).length2(), (qa + qb).length2()) < 1e-10f;
}

btVector3 Inertia(const btCollisionShape* shape, float mass, bool shaped) {
  btVector3 inertia(0, 0, 0);
  if (shaped)
    shape->calculateLocalInertia(mass, inertia);
  else
    inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of 0.5 m radius
  return inertia;
}

template <class C>
auto* AsRigidbody(C* c) {
  using R = std::conditional_t<std::is_const_v<C>, const Rigidbody, Rigidbody>;
  return c->hooks() & kTypeRigidbody ? static_cast<R*>(c) : nullptr;
}
template <class C>
auto* AsCollider(C* c) {
  using R = std::conditional_t<std::is_const_v<C>, const Collider, Collider>;
  return c->hooks() & kTypeCollider ? static_cast<R*>(c) : nullptr;
}

// Wakes sleeping dynamic bodies whose bounds overlap a region.
struct Waker final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (rb && !rb->isStaticOrKinematicObject() && rb->getActivationState() == ISLAND_SLEEPING) rb->activate();
    return true;
  }
};

// Bullet files a new proxy with the moving ones and moves it into its tree of resting proxies two
// steps later, which for a scene's statics is all of them in one step (60 to 70 ms at 20,000). A
// static goes straight there, as Bullet's own move takes it: off the list of its stage onto the
// list of resting proxies, out of the moving tree into the resting one.
void FileAtRest(btDbvtBroadphase& broadphase, btDbvtProxy& proxy) {
  constexpr int kAtRest = btDbvtBroadphase::STAGECOUNT;
  btDbvtProxy*& from = broadphase.m_stageRoots[proxy.stage];
  if (proxy.links[0])
    proxy.links[0]->links[1] = proxy.links[1];
  else
    from = proxy.links[1];
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
  btDbvtProxy*& to = broadphase.m_stageRoots[kAtRest];
  proxy.links[0] = nullptr;
  proxy.links[1] = to;
  if (to) to->links[0] = &proxy;
  to = &proxy;
  broadphase.m_sets[0].remove(proxy.leaf);
  proxy.leaf = broadphase.m_sets[1].insert(btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax), &proxy);
  proxy.stage = kAtRest;
}

// The nearest hit; of hits at the same distance (a ray along the seam of two blocks), the
// collider registered first, so the answer does not depend on the order of Bullet's tree.
struct RayResult final : btCollisionWorld::ClosestRayResultCallback {
  RayResult(const btVector3& from, const btVector3& to, std::uint32_t layers, bool triggers)
      : ClosestRayResultCallback(from, to), layers(layers), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
    if (!p || !p->alive || (p->trigger && !triggers)) return false;
    return (layers >> p->layer) & 1u;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const auto* p = static_cast<const ColliderProxy*>(r.m_collisionObject->getUserPointer());
    if (!hasHit() || r.m_hitFraction < fraction || (r.m_hitFraction == fraction && p->id < id)) {
      ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
      fraction = r.m_hitFraction;
      id = p->id;
    }
    // Bullet offers only hits nearer than this: let hits at the same distance through.
    m_closestHitFraction = std::nextafter(fraction, btScalar(2));
    return m_closestHitFraction;
  }
  std::uint32_t layers;
  bool triggers;
  btScalar fraction = 1;
  std::uint32_t id = 0;
};

// Bullet's updateSingleAabb, which for many of the objects refreshed in a step (a collider its
// body's sync refreshed a moment before, a body creeping) ends in the broadphase finding the new
// bounds inside the volume the proxy is filed under in the moving tree: it then only counts the
// call, keeps the bounds and puts the proxy at the head of the current stage's list. That is done
// here without the calls; any other case goes through Bullet, with the same bounds.
void RefreshBounds(btCollisionWorld& world, btCollisionObject& o) {
  // As Bullet computes them: the shape's bounds, widened by the contact threshold, and for a
  // dynamic body also around its predicted pose.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  btVector3 lo;
  btVector3 hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  lo -= threshold;
  hi += threshold;
  if (world.getDispatchInfo().m_useContinuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
      !o.isStaticOrKinematicObject()) {
    btVector3 lo2;
    btVector3 hi2;
    o.getCollisionShape()->getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
    lo2 -= threshold;
    hi2 += threshold;
    lo.setMin(lo2);
    hi.setMax(hi2);
  }
  auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
  if (!proxy || (!o.isStaticObject() && !((hi - lo).length2() < btScalar(1e12)))) {
    world.updateSingleAabb(&o);  // Bullet's handling of an oversized body
    return;
  }
  auto& bp = static_cast<btDbvtBroadphase&>(*world.getBroadphase());
  const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
  if (proxy->stage == btDbvtBroadphase::STAGECOUNT || !::Intersect(proxy->leaf->volume, bounds) ||
      !proxy->leaf->volume.Contain(bounds)) {
    bp.setAabb(proxy, lo, hi, world.getDispatcher());
    return;
  }
  ++bp.m_updates_call;
  btDbvtProxy*& from = bp.m_stageRoots[proxy->stage];
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    from = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->m_aabbMin = lo;
  proxy->m_aabbMax = hi;
  proxy->stage = bp.m_stageCurrent;
  btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
  proxy->links[0] = nullptr;
  proxy->links[1] = to;
  if (to) to->links[0] = proxy;
  to = proxy;
}

// Bullet damps and predicts every dynamic body in each step, sleeping ones too. A sleeping body
// has no velocity (Bullet zeroes it once the body's island sleeps) and is not integrated, so
// its prediction is its own pose: skipping it keeps a world of resting bodies cheap.
//
// The pairs are put in the order of their proxies' ids before the broadphase's clean-up walks
// them and again before the dispatch, islands and solver use them (see OrderedPairCache). The
// dispatch makes contact manifolds in that order, and removals (see Erase) take them out in it,
// so the dispatcher's list of manifolds, which the islands' solver follows, is in an order of ids
// too; Bullet's own option for this sorts the pairs and the manifolds again at every step.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config, OrderedPairCache& pairs)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), pairs(pairs) {}
  void performDiscreteCollisionDetection() override {
    updateAabbs();
    pairs.Sort();
    computeOverlappingPairs();
    pairs.Sort();
    m_dispatcher1->dispatchAllCollisionPairs(&pairs, getDispatchInfo(), m_dispatcher1);
  }
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i)
      if (m_forceUpdateAllAabbs || m_collisionObjects[i]->isActive()) RefreshBounds(*this, *m_collisionObjects[i]);
  }
  void predictUnconstraintMotion(btScalar dt) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
      body->applyDamping(dt);
      body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
    }
  }
  OrderedPairCache& pairs;
};

}  // namespace

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* x, btBroadphaseProxy* y) const {
  if (!(x->m_collisionFilterGroup & y->m_collisionFilterMask) || !(y->m_collisionFilterGroup & x->m_collisionFilterMask))
    return false;
  const auto* a = static_cast<const ColliderProxy*>(static_cast<btCollisionObject*>(x->m_clientObject)->getUserPointer());
  const auto* b = static_cast<const ColliderProxy*>(static_cast<btCollisionObject*>(y->m_clientObject)->getUserPointer());
  if (!a || !b) return false;
  if (a->body && a->body == b->body) return false;
  if (a->trigger && b->trigger) return false;
  if ((a->body && !a->body->kinematic) || (b->body && !b->body->kinematic)) return true;
  return (a->trigger || b->trigger) && (a->body || b->body);
}

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  // Bullet's default pools hold 4,096 contact manifolds and pair algorithms, 4 MB written through
  // at start-up (a tenth of the game's start). A planet's busiest moments touch about a hundred
  // pairs (110 at most in the autoplay's seeds and the recorded plays); a full pool only sends
  // further ones to the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  config->setPlaneConvexMultipointIterations();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  pairs = std::make_unique<OrderedPairCache>();
  broadphase = std::make_unique<btDbvtBroadphase>(pairs.get());
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get(), *pairs);
  dynamics->setGravity(ToBt(gravity));
  dynamics->setForceUpdateAllAabbs(false);
  std::fill(std::begin(layerMasks), std::end(layerMasks), 0xffffffffu);
}

PhysicsWorld::Impl::~Impl() {
  // Normally empty: the world destroys its objects before its systems.
  for (auto& p : colliders) {
    p->collider->proxy_ = nullptr;
    Erase(*p);
    p->own.reset();
    p->object->RemoveColliderRef();
  }
  for (auto& b : bodies) {
    b->rigidbody->proxy_ = nullptr;
    EraseBody(*b);
    b->object->RemoveColliderRef();
  }
  colliders.clear();
  bodies.clear();
  retired.clear();
  dynamics.reset();
  solver.reset();
  broadphase.reset();
  pairs.reset();
  dispatcher.reset();
  config.reset();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  SceneObject* o = c.gameObject();
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& p = *owned;
  p.impl = this;
  p.collider = &c;
  p.object = o;
  p.id = nextId++;
  p.layer = o->layer();
  p.trigger = c.isTrigger();
  p.slot = colliders.size();
  colliders.push_back(std::move(owned));
  c.proxy_ = &p;
  o->AddColliderRef();
  RefreshShape(p);
  Attach(p, FindBody(o));
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c, bool notify) {
  ColliderProxy* pp = c.proxy_;
  if (!pp) return;
  ColliderProxy& p = *pp;
  c.proxy_ = nullptr;
  p.alive = false;
  Detach(p);
  contacts.Purge(p, notify);
  shapes.Release(p.shapeKey);
  p.shape = nullptr;
  p.object->RemoveColliderRef();
  const std::size_t slot = p.slot;
  std::unique_ptr<ColliderProxy> owned = std::move(colliders[slot]);
  if (slot + 1 != colliders.size()) {
    colliders[slot] = std::move(colliders.back());
    colliders[slot]->slot = slot;
  }
  colliders.pop_back();
  retired.push_back(std::move(owned));
  FlushRetired();
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  SceneObject* o = rb.gameObject();
  for (const auto& c : o->components())
    if (const auto* other = AsRigidbody(static_cast<const Component*>(c.get())); other && other != &rb && other->proxy_) {
      log::Warning("'" + o->name + "' already has a rigid body; the second one is not simulated");
      return;
    }
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& b = *owned;
  b.impl = this;
  b.rigidbody = &rb;
  b.object = o;
  b.slot = bodies.size();
  for (const SceneObject* x = o->parent(); x; x = x->parent()) ++b.depth;
  bodies.push_back(std::move(owned));
  rb.proxy_ = &b;
  o->AddColliderRef();

  // The colliders that now move with this body: its object's and its children's down to the
  // next body.
  std::vector<ColliderProxy*> found;
  auto gather = [&](auto& self, const SceneObject& x) -> void {
    if (&x != o)
      for (const auto& c : x.components())
        if (const auto* r = AsRigidbody(static_cast<const Component*>(c.get())); r && r->proxy_) return;
    for (const auto& c : x.components())
      if (const auto* col = AsCollider(static_cast<const Component*>(c.get())); col && col->proxy_) found.push_back(col->proxy_);
    for (const auto& ch : x.children()) self(self, *ch);
  };
  gather(gather, *o);
  ColliderProxy* primary = nullptr;
  for (ColliderProxy* p : found) {
    Detach(*p);
    if (p->object == o && (!primary || (primary->trigger && !p->trigger))) primary = p;
  }
  for (ColliderProxy* p : found) {
    p->body = &b;
    p->eventBody = &rb;
    p->eventBodyObject = o;
    b.attached.push_back(p);
  }
  if (!found.empty()) contacts.Retarget();
  b.primary = primary;
  if (primary) primary->role = ProxyRole::Primary;
  BuildBody(b);
  InsertBody(b);
  for (ColliderProxy* p : found)
    if (p != primary) MakeFollower(*p);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  BodyProxy* bp = rb.proxy_;
  if (!bp) return;
  BodyProxy& b = *bp;
  rb.proxy_ = nullptr;
  if (b.inWorld) WakeAround(*b.body);
  EraseBody(b);
  std::vector<ColliderProxy*> attached = std::move(b.attached);
  b.attached.clear();
  b.primary = nullptr;
  for (ColliderProxy* p : attached) {
    if (p->own) {
      Erase(*p);
      p->own.reset();
    }
    p->body = nullptr;
  }
  for (ColliderProxy* p : attached) Attach(*p, FindBody(p->object));
  b.object->RemoveColliderRef();
  const std::size_t slot = b.slot;
  std::unique_ptr<BodyProxy> owned = std::move(bodies[slot]);
  if (slot + 1 != bodies.size()) {
    bodies[slot] = std::move(bodies.back());
    bodies[slot]->slot = slot;
  }
  bodies.pop_back();
}

// ---------------------------------------------------------------- roles

BodyProxy* PhysicsWorld::Impl::FindBody(const SceneObject* from) const {
  if (bodies.empty()) return nullptr;
  for (const SceneObject* o = from; o; o = o->parent())
    for (const auto& c : o->components())
      if (const auto* rb = AsRigidbody(static_cast<const Component*>(c.get())); rb && rb->proxy_) return rb->proxy_;
  return nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderProxy& p, BodyProxy* b) {
  if (!b) {
    MakeStatic(p);
    return;
  }
  p.body = b;
  p.eventBody = b->rigidbody;
  p.eventBodyObject = b->object;
  contacts.Retarget();
  b->attached.push_back(&p);
  if (p.object == b->object && (!b->primary || (b->primary->trigger && !p.trigger)))
    SetPrimary(*b, &p);
  else
    MakeFollower(p);
}

void PhysicsWorld::Impl::Detach(ColliderProxy& p) {
  if (p.own)
    WakeAround(*p.own);
  else if (p.role == ProxyRole::Primary && p.body->inWorld)
    WakeAround(*p.body->body);
  BodyProxy* b = p.body;
  if (b) std::erase(b->attached, &p);
  if (p.role == ProxyRole::Primary) {
    ColliderProxy* next = nullptr;
    for (ColliderProxy* q : b->attached)
      if (q->object == b->object && (!next || (next->trigger && !q->trigger))) next = q;
    b->primary = nullptr;
    SetPrimary(*b, next);
  } else if (p.own) {
    Erase(p);
    p.own.reset();
  }
  p.body = nullptr;
  p.role = ProxyRole::Static;
}

void PhysicsWorld::Impl::MakeStatic(ColliderProxy& p) {
  p.role = ProxyRole::Static;
  p.body = nullptr;
  p.eventBody = nullptr;
  p.eventBodyObject = nullptr;
  auto co = std::make_unique<btCollisionObject>();
  co->setCollisionShape(p.shape);
  co->setWorldTransform(ColliderPose(p));
  co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  co->setActivationState(ISLAND_SLEEPING);
  co->setUserPointer(&p);
  p.own = std::move(co);
  Insert(p);
  WakeAround(*p.own);
}

void PhysicsWorld::Impl::MakeFollower(ColliderProxy& p) {
  p.role = ProxyRole::Follower;
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape);
  info.m_startWorldTransform = ColliderPose(p);
  auto rb = std::make_unique<btRigidBody>(info);
  rb->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                        (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  rb->setUserPointer(&p);
  btRigidBody* raw = rb.get();
  p.own = std::move(rb);
  Insert(p);
  raw->activate(true);
}

void PhysicsWorld::Impl::SetPrimary(BodyProxy& b, ColliderProxy* np) {
  ColliderProxy* old = b.primary;
  EraseBody(b);
  if (np && np->own) {
    Erase(*np);
    np->own.reset();
  }
  b.primary = np;
  if (np) np->role = ProxyRole::Primary;
  if (old && old != np) MakeFollower(*old);
  BuildBody(b);
  InsertBody(b);
}

void PhysicsWorld::Impl::BuildBody(BodyProxy& b) {
  ColliderProxy* pr = b.primary;
  btCollisionShape* shape = pr ? pr->shape : &emptyShape;
  b.offset = pr ? pr->center : vec3(0);
  b.kinematic = b.rigidbody->isKinematic();
  const float mass = b.kinematic ? 0.0f : b.rigidbody->mass();
  const btVector3 inertia = b.kinematic ? btVector3(0, 0, 0) : Inertia(shape, mass, pr != nullptr);
  const btTransform pose = BodyPose(b);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    b.body = std::make_unique<btRigidBody>(info);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
  }
  b.body->setCollisionFlags((b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0) |
                            (pr && pr->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->updateInertiaTensor();
  b.body->setUserPointer(pr);
  ApplySettings(b);
}

void PhysicsWorld::Impl::BodyShapeChanged(BodyProxy& b) {
  ColliderProxy* pr = b.primary;
  if (b.inWorld) WakeAround(*b.body);
  b.body->setCollisionShape(pr->shape);
  b.offset = pr->center;
  if (!b.kinematic) BodyMassChanged(b);
  const btTransform pose = BodyPose(b);
  b.body->setWorldTransform(pose);
  if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
  if (b.inWorld) RefreshBounds(*dynamics, *b.body);
  b.body->activate(true);
}

void PhysicsWorld::Impl::Insert(ColliderProxy& p) {
  btCollisionObject* co = p.own.get();
  if (p.role == ProxyRole::Static) {
    btVector3 lo;
    btVector3 hi;
    co->getCollisionShape()->getAabb(co->getWorldTransform(), lo, hi);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btBroadphaseProxy* proxy = broadphase->createProxy(lo - pad, hi + pad, co->getCollisionShape()->getShapeType(), co,
                                                       Group(p.layer), Mask(p.layer), dispatcher.get());
    FileAtRest(*broadphase, *static_cast<btDbvtProxy*>(proxy));
    co->setBroadphaseHandle(proxy);
    // Statics filed one by one as a scene is built leave the resting tree deep (205 levels for
    // 20,000 boxes on a grid), and every insertion and every move of a body walks it. Rebuilt
    // from the top each time it has doubled, it stays near the least depth (17), for about twice
    // the cost of one rebuild in all (7 ms at 20,000).
    btDbvt& resting = broadphase->m_sets[1];
    if (++filedAtRest >= kRebuildAfter && filedAtRest * 2 >= resting.m_leaves) {
      resting.optimizeTopDown(2);
      filedAtRest = 0;
    }
  } else {
    dynamics->addRigidBody(static_cast<btRigidBody*>(co), Group(p.layer), Mask(p.layer));
  }
}

void PhysicsWorld::Impl::Erase(ColliderProxy& p) {
  btCollisionObject* co = p.own.get();
  if (!co) return;
  contacts.Keep(p);
  // Its pairs, and their manifolds, go in the pairs' order.
  pairs->Sort();
  if (p.role == ProxyRole::Static) {
    if (btBroadphaseProxy* bp = co->getBroadphaseHandle()) {
      broadphase->getOverlappingPairCache()->cleanProxyFromPairs(bp, dispatcher.get());
      broadphase->destroyProxy(bp, dispatcher.get());
      co->setBroadphaseHandle(nullptr);
    }
  } else {
    dynamics->removeRigidBody(static_cast<btRigidBody*>(co));
  }
}

void PhysicsWorld::Impl::InsertBody(BodyProxy& b) {
  const int group = b.primary ? Group(b.primary->layer) : 0;
  const int mask = b.primary ? Mask(b.primary->layer) : 0;
  dynamics->addRigidBody(b.body.get(), group, mask);
  b.inWorld = true;
  b.body->activate(true);
}

void PhysicsWorld::Impl::EraseBody(BodyProxy& b) {
  if (!b.inWorld) return;
  if (const auto* p = static_cast<const ColliderProxy*>(b.body->getUserPointer())) contacts.Keep(*p);
  pairs->Sort();
  dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::Reinsert(ColliderProxy& p) {
  switch (p.role) {
    case ProxyRole::Static:
      Erase(p);
      Insert(p);
      WakeAround(*p.own);
      break;
    case ProxyRole::Follower:
      Erase(p);
      Insert(p);
      static_cast<btRigidBody*>(p.own.get())->activate(true);
      break;
    case ProxyRole::Primary:
      EraseBody(*p.body);
      InsertBody(*p.body);
      break;
  }
}

bool PhysicsWorld::Impl::RefreshShape(ColliderProxy& p) {
  const vec3 scale = p.object->lossyScale();
  p.scale = scale;
  const ShapeKey key = KeyFor(*p.collider, scale);
  p.center = p.collider->center() * scale;
  if (p.shape && key == p.shapeKey) return false;
  btCollisionShape* s = shapes.Acquire(key);
  if (p.shape) shapes.Release(p.shapeKey);
  p.shape = s;
  p.shapeKey = key;
  return true;
}

bool PhysicsWorld::Impl::RescaleShape(ColliderProxy& p) {
  // The collider's own sizes reach its shape through ColliderChanged when they change: with its
  // object's scale as it was, the shape and centre are as they were.
  const vec3 scale = p.object->lossyScale();
  if (std::memcmp(&scale, &p.scale, sizeof scale) == 0) return false;
  return RefreshShape(p);
}

btTransform PhysicsWorld::Impl::ColliderPose(const ColliderProxy& p) const {
  const quat r = p.object->rotation();
  return btTransform(ToBt(r), ToBt(p.object->position() + r * p.center));
}

btTransform PhysicsWorld::Impl::BodyPose(const BodyProxy& b) const {
  const quat r = b.object->rotation();
  return btTransform(ToBt(r), ToBt(b.object->position() + r * b.offset));
}

// ---------------------------------------------------------------- changes

void PhysicsWorld::Impl::ColliderChanged(ColliderProxy& p) {
  const bool shapeChanged = RefreshShape(p);
  switch (p.role) {
    case ProxyRole::Static: MoveStatic(p, shapeChanged); break;
    case ProxyRole::Follower: MoveFollower(p, shapeChanged); break;
    case ProxyRole::Primary: BodyShapeChanged(*p.body); break;
  }
}

void PhysicsWorld::Impl::TriggerChanged(Collider& c) {
  RemoveCollider(c, true);
  // An exit handler may have switched the collider off meanwhile.
  if (c.isActiveAndEnabled() && !c.proxy_) AddCollider(c);
}

void PhysicsWorld::Impl::BodyTypeChanged(BodyProxy& b) {
  const bool wasKinematic = b.kinematic;
  if (b.inWorld) WakeAround(*b.body);
  EraseBody(b);
  BuildBody(b);
  if (wasKinematic && !b.kinematic) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  InsertBody(b);
  // Followers report as their body does, so the pair filter must see them again.
  for (ColliderProxy* p : b.attached)
    if (p != b.primary) Reinsert(*p);
}

void PhysicsWorld::Impl::BodyMassChanged(BodyProxy& b) {
  if (b.kinematic) return;
  const float mass = b.rigidbody->mass();
  b.body->setMassProps(mass, Inertia(b.body->getCollisionShape(), mass, b.primary != nullptr));
  b.body->updateInertiaTensor();
  ApplySettings(b);
}

void PhysicsWorld::Impl::ApplySettings(BodyProxy& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  body.setDamping(DragToDamping(rb.drag()), DragToDamping(rb.angularDrag()));
  const std::uint32_t c = rb.constraints();
  auto factor = [c](std::uint32_t bit) { return (c & bit) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(factor(kFreezePositionX), factor(kFreezePositionY), factor(kFreezePositionZ)));
  body.setAngularFactor(btVector3(factor(kFreezeRotationX), factor(kFreezeRotationY), factor(kFreezeRotationZ)));
  body.setGravity(rb.useGravity() && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

void PhysicsWorld::Impl::SetLayerCollision(int a, int b, bool collide) {
  const std::uint32_t beforeA = layerMasks[a];
  const std::uint32_t beforeB = layerMasks[b];
  if (collide) {
    layerMasks[a] |= 1u << b;
    layerMasks[b] |= 1u << a;
  } else {
    layerMasks[a] &= ~(1u << b);
    layerMasks[b] &= ~(1u << a);
  }
  if (layerMasks[a] == beforeA && layerMasks[b] == beforeB) return;
  // Bullet keeps existing pairs when masks change in place, so re-file both layers.
  for (auto& p : colliders)
    if (p->layer == a || p->layer == b) Reinsert(*p);
}

void PhysicsWorld::Impl::SetGravity(vec3 g) {
  gravity = g;
  dynamics->setGravity(ToBt(g));
  for (auto& b : bodies) {
    ApplySettings(*b);
    if (!b->kinematic && b->rigidbody->useGravity()) b->body->activate(true);
  }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::SyncMoved() {
  std::vector<Ref<SceneObject>> moved = std::move(spareMoved);
  world.TakeMovedColliders(moved);
  for (auto& r : moved)
    if (SceneObject* o = r.get()) {
      o->ClearMoveQueued();
      SyncObject(*o);
    }
  moved.clear();
  spareMoved = std::move(moved);
}

void PhysicsWorld::Impl::SyncObject(SceneObject& o) {
  BodyProxy* body = nullptr;
  const auto& components = o.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (auto* col = AsCollider(c)) {
      if (col->proxy_) SyncCollider(*col->proxy_);
    } else if (auto* rb = AsRigidbody(c)) {
      if (rb->proxy_) body = rb->proxy_;
    }
  }
  if (body) SyncBody(*body);
}

void PhysicsWorld::Impl::SyncCollider(ColliderProxy& p) {
  // Re-parenting can change the body a collider moves with.
  BodyProxy* nb = FindBody(p.object);
  if (nb != p.body) {
    Detach(p);
    RefreshShape(p);
    p.layer = p.object->layer();
    Attach(p, nb);
    return;
  }
  const bool shapeChanged = RescaleShape(p);
  if (p.layer != p.object->layer()) {
    p.layer = p.object->layer();
    Reinsert(p);
  }
  switch (p.role) {
    case ProxyRole::Static: MoveStatic(p, shapeChanged); break;
    case ProxyRole::Follower: MoveFollower(p, shapeChanged); break;
    case ProxyRole::Primary:
      if (shapeChanged) BodyShapeChanged(*p.body);
      break;
  }
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& b) {
  b.depth = 0;
  for (const SceneObject* x = b.object->parent(); x; x = x->parent()) ++b.depth;
  const btTransform t = BodyPose(b);
  if (SamePose(t, b.body->getWorldTransform())) return;
  // A kinematic body keeps its previous pose as the interpolation pose, from which Bullet
  // derives the velocity it pushes with.
  b.body->setWorldTransform(t);
  if (!b.kinematic) b.body->setInterpolationWorldTransform(t);
  b.body->activate(true);
  if (b.inWorld) RefreshBounds(*dynamics, *b.body);
}

void PhysicsWorld::Impl::MoveStatic(ColliderProxy& p, bool shapeChanged) {
  btCollisionObject& co = *p.own;
  const btTransform t = ColliderPose(p);
  if (!shapeChanged && SamePose(t, co.getWorldTransform())) return;
  // Statics are never refreshed by the step: update the bounds here, and wake what rested on
  // the old place or lies in the new one.
  WakeAround(co);
  if (shapeChanged) co.setCollisionShape(p.shape);
  co.setWorldTransform(t);
  RefreshBounds(*dynamics, co);
  WakeAround(co);
}

void PhysicsWorld::Impl::MoveFollower(ColliderProxy& p, bool shapeChanged) {
  auto& rb = static_cast<btRigidBody&>(*p.own);
  const btTransform t = ColliderPose(p);
  if (!shapeChanged && SamePose(t, rb.getWorldTransform())) return;
  if (shapeChanged) rb.setCollisionShape(p.shape);
  rb.setWorldTransform(t);
  rb.activate(true);
  RefreshBounds(*dynamics, rb);
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  if (world.closing()) return;
  // With no body asleep (a scene being built) there is nothing to wake, and the tree is not searched.
  const auto asleep = [](const std::unique_ptr<BodyProxy>& b) {
    return b->inWorld && !b->body->isStaticOrKinematicObject() && b->body->getActivationState() == ISLAND_SLEEPING;
  };
  if (std::none_of(bodies.begin(), bodies.end(), asleep)) return;
  const btBroadphaseProxy* bp = o.getBroadphaseHandle();
  if (!bp) return;
  Waker waker;
  broadphase->aabbTest(bp->m_aabbMin, bp->m_aabbMax, waker);
}

void PhysicsWorld::Impl::WriteBack(float dt) {
  writeBack.clear();
  for (auto& bp : bodies) {
    BodyProxy& b = *bp;
    if (b.kinematic || !b.inWorld) continue;
    const bool active = b.body->isActive();
    if (!active && !b.wasActive) continue;
    b.wasActive = active;
    // Bullet counts rest time up to its own limit; speed the count up to reach it in kSleepDelay.
    if (active && b.body->getDeactivationTime() > 0)
      b.body->setDeactivationTime(b.body->getDeactivationTime() + dt * (gDeactivationTime / kSleepDelay - 1));
    writeBack.push_back(&b);
  }
  // A body under another body's object is placed after it, so its world pose stays its own.
  auto shallower = [](const BodyProxy* x, const BodyProxy* y) { return x->depth < y->depth; };
  if (!std::is_sorted(writeBack.begin(), writeBack.end(), shallower))
    std::stable_sort(writeBack.begin(), writeBack.end(), shallower);
  for (BodyProxy* b : writeBack) {
    const btTransform& t = b->body->getWorldTransform();
    const quat r = ToGlm(t.getRotation());
    b->object->SetPoseFromPhysics(ToGlm(t.getOrigin()) - r * b->offset, r);
  }
}

void PhysicsWorld::Impl::Step(float dt) {
  SyncMoved();
  for (auto& bp : bodies) {
    BodyProxy& b = *bp;
    b.preStepVelocity = !b.kinematic && b.body->isActive() ? ToGlm(b.body->getLinearVelocity()) : vec3(0);
  }
  contacts.Settle(world.stayListenersAdded());
  dynamics->stepSimulation(dt, 1, dt);
  // Each time a proxy settles into the resting tree (a body falling asleep, a static moved),
  // Bullet re-balances that tree by one leaf per step for as many steps as it has leaves: a
  // quarter of a quiet world's step at 20,000 statics, and no query measurably faster for it.
  // The tree stays as insertions and the rebuilds while statics are filed (see Insert) leave it.
  broadphase->m_fixedleft = 0;
  WriteBack(dt);
  contacts.Collect(*dispatcher);
  contacts.Dispatch(world.stayListenersAdded());
  FlushRetired();
}

void PhysicsWorld::Impl::FlushRetired() {
  if (contacts.busy()) return;
  contacts.Compact();
  retired.clear();
}

bool PhysicsWorld::Impl::Raycast(vec3 origin, vec3 direction, float maxDistance, RaycastHit* hit,
                                 std::uint32_t layerMask, bool hitTriggers) {
  SyncMoved();
  const float length = glm::length(direction);
  if (!(length > kEpsilon) || !std::isfinite(length) || !(maxDistance > 0)) return false;
  const vec3 dir = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  RayResult result(from, to, layerMask, hitTriggers);
  dynamics->rayTest(from, to, result);
  if (!result.hasHit()) return false;
  if (hit) {
    const auto* p = static_cast<const ColliderProxy*>(result.m_collisionObject->getUserPointer());
    hit->collider = p->collider;
    hit->point = ToGlm(result.m_hitPointWorld);
    hit->normal = SafeNormalize(ToGlm(result.m_hitNormalWorld));
    hit->distance = result.fraction * reach;
  }
  return true;
}

}  // namespace eng
