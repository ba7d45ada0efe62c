#include "engine/contact_tracker.h"

#include <algorithm>

#include "engine/collider.h"
#include "engine/physics_proxies.h"
#include "engine/rigidbody.h"
#include "engine/scene_object.h"

namespace eng {

namespace {

bool Live(const Component* c) {
  if (!c->awoken() || !c->isActiveAndEnabled()) return false;
  for (const SceneObject* o = c->gameObject(); o; o = o->parent())
    if (o->destroyPending()) return false;
  return true;
}

// Whether a component would be told of the proxy's contacts: the pairs of others are not tracked.
bool Listens(const ColliderProxy& p) {
  return p.object->hasContactListeners() || (p.eventBodyObject && p.eventBodyObject->hasContactListeners());
}

// Whether a stay of the pair reaches any component: most contacts (a lump on the ground, the
// rover against the mine) are listened to only for their start and end.
bool StayHeard(const ColliderProxy& p) {
  return p.object->hasStayListeners() || (p.eventBodyObject && p.eventBodyObject->hasStayListeners());
}

}  // namespace

vec3 ContactTracker::VelocityOf(const ColliderProxy& p) {
  if (!p.body) return vec3(0);
  if (p.role == ProxyRole::Primary && !p.body->kinematic) return p.body->preStepVelocity;
  const btRigidBody* rb = btRigidBody::upcast(p.role == ProxyRole::Primary ? p.body->body.get() : p.own.get());
  return rb ? ToGlm(rb->getLinearVelocity()) : vec3(0);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  touches_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    auto* a = static_cast<ColliderProxy*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<ColliderProxy*>(m->getBody1()->getUserPointer());
    if (!a || !b || !a->alive || !b->alive || (!Listens(*a) && !Listens(*b))) continue;
    bool touching = false;
    for (int k = 0; k < n && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= kTouchDistance;
    if (!touching) continue;
    if (b->id < a->id) std::swap(a, b);
    touches_.push_back({(static_cast<std::uint64_t>(a->id) << 32) | b->id, m});
  }
  // The manifolds mostly come in the order of their pairs already (see OrderedPairCache), and
  // where they do not, mostly in the same order as in the step before: the order found then
  // serves again. Only the small records are sorted; the pairs are filled afterwards in their
  // final order.
  const auto notBefore = [](const Touch& x, const Touch& y) { return x.key >= y.key; };
  if (std::adjacent_find(touches_.begin(), touches_.end(), notBefore) != touches_.end()) {
    if (touches_ == unsorted_) {
      touches_ = sorted_;
    } else {
      unsorted_ = touches_;
      std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
      touches_.erase(std::unique(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                     touches_.end());
      sorted_ = touches_;
    }
  }

  ending_.clear();
  events_.clear();
  // The same pairs as in the last step, none ended: each goes on in place with its new points.
  const auto same = [](const Touch& now, const Pair& before) { return now.key == before.key && !before.dead; };
  allStay_ = std::equal(touches_.begin(), touches_.end(), tracked_.begin(), tracked_.end(), same);
  if (allStay_) {
    for (std::size_t k = 0; k < touches_.size(); ++k) Refill(tracked_[k], touches_[k]);
    return;
  }
  next_.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  auto emit = [&](EventType t, bool ending, std::size_t index) {
    events_.push_back({t, ending, static_cast<std::uint32_t>(index)});
  };
  while (i < tracked_.size() || j < touches_.size()) {
    if (i < tracked_.size() && tracked_[i].dead) {
      ++i;
      continue;
    }
    if (j < touches_.size() && (i == tracked_.size() || touches_[j].key < tracked_[i].key)) {
      Pair& p = next_.emplace_back();
      Fill(p, touches_[j++]);
      ++p.a->pairs;
      ++p.b->pairs;
      emit(kEnter, false, next_.size() - 1);
    } else if (j == touches_.size() || tracked_[i].key < touches_[j].key) {
      Pair& old = tracked_[i++];
      if (++old.missing > (old.trigger ? 0 : kGraceSteps)) {
        --old.a->pairs;
        --old.b->pairs;
        ending_.push_back(old);
        emit(kExit, true, ending_.size() - 1);
      } else {
        next_.push_back(old);
        emit(kStay, false, next_.size() - 1);
      }
    } else {
      Refill(next_.emplace_back(tracked_[i++]), touches_[j++]);
      emit(kStay, false, next_.size() - 1);
    }
  }
  tracked_.swap(next_);
}

void ContactTracker::Fill(Pair& p, const Touch& t) {
  auto* a = static_cast<ColliderProxy*>(t.manifold->getBody0()->getUserPointer());
  auto* b = static_cast<ColliderProxy*>(t.manifold->getBody1()->getUserPointer());
  const bool swapped = b->id < a->id;
  if (swapped) std::swap(a, b);
  p.key = t.key;
  p.a = a;
  p.b = b;
  p.missing = 0;
  p.dead = false;
  p.trigger = a->trigger || b->trigger;
  p.pointCount = 0;
  if (p.trigger) {
    p.manifold = nullptr;
    p.velocityA = vec3(0);
    p.velocityB = vec3(0);
    return;
  }
  p.manifold = t.manifold;
  p.velocityA = VelocityOf(*a);
  p.velocityB = VelocityOf(*b);
}

void ContactTracker::Refill(Pair& p, const Touch& t) {
  p.missing = 0;
  if (p.trigger) return;
  p.manifold = t.manifold;
  p.pointCount = 0;
  p.velocityA = VelocityOf(*p.a);
  p.velocityB = VelocityOf(*p.b);
}

void ContactTracker::CopyPoints(Pair& p) {
  const btPersistentManifold* m = p.manifold;
  p.manifold = nullptr;
  // The manifold's normal points from its body 1 towards its body 0.
  const float flip = m->getBody0()->getUserPointer() == p.a ? 1.0f : -1.0f;
  const int n = m->getNumContacts();
  // Counted in a local: a store through the points could alias the byte-sized field.
  std::uint8_t count = 0;
  for (int k = 0; k < n && count < 4; ++k) {
    const btManifoldPoint& mp = m->getContactPoint(k);
    if (mp.getDistance() > kTouchDistance) continue;
    ContactPoint& cp = p.points[count++];
    cp.point = ToGlm((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
    cp.normal = ToGlm(mp.m_normalWorldOnB) * flip;
    cp.separation = mp.getDistance();
  }
  p.pointCount = count;
}

void ContactTracker::Dispatch(std::uint64_t stayListeners) {
  stayListeners_ = stayListeners;
  retargeted_ = false;
  ++busy_;
  dispatching_ = true;
  const auto handle = [this](Pair& p, EventType type) {
    if (p.dead) return;
    if (type == kStay && !StayHeard(*p.a) && !StayHeard(*p.b)) return;
    if (type == kExit) p.dead = true;
    Deliver(p, type);
  };
  if (allStay_)
    for (Pair& p : tracked_) handle(p, kStay);
  else
    for (const Event& e : events_) handle(e.ending ? ending_[e.index] : tracked_[e.index], e.type);
  dispatching_ = false;
  events_.clear();
  allStay_ = false;
  --busy_;
}

void ContactTracker::Settle(std::uint64_t stayListeners) {
  // A pair not copied was not heard when its stay came up; only a listener added since, or a
  // collider moving to another body, can make a stay of it heard.
  const bool mayBeHeard = retargeted_ || stayListeners != stayListeners_;
  for (Pair& p : tracked_) {
    if (!p.manifold) continue;
    if (mayBeHeard && !p.dead && (StayHeard(*p.a) || StayHeard(*p.b)))
      CopyPoints(p);
    else
      p.manifold = nullptr;
  }
}

void ContactTracker::Keep(const ColliderProxy& proxy) {
  if (proxy.pairs == 0) return;
  for (Pair& p : tracked_)
    if (p.manifold && (p.a == &proxy || p.b == &proxy)) CopyPoints(p);
}

void ContactTracker::Purge(ColliderProxy& proxy, bool notify) {
  if (proxy.pairs == 0 && !dispatching_) return;
  ++busy_;
  const std::size_t first = purged_.size();
  for (Pair& p : tracked_) {
    if (p.dead || (p.a != &proxy && p.b != &proxy)) continue;
    p.dead = true;
    deadTracked_ = true;
    --p.a->pairs;
    --p.b->pairs;
    purged_.push_back(&p);
  }
  // Exits already found by this step's diff and not yet delivered.
  if (dispatching_)
    for (Pair& p : ending_)
      if (!p.dead && (p.a == &proxy || p.b == &proxy)) {
        p.dead = true;
        purged_.push_back(&p);
      }
  // Deliveries may purge again; the list grows but its pointers stay valid, since no pair
  // vector is resized while busy.
  if (notify)
    for (std::size_t k = first; k < purged_.size(); ++k) Deliver(*purged_[k], kExit);
  purged_.resize(first);
  --busy_;
}

void ContactTracker::Compact() {
  if (deadTracked_) std::erase_if(tracked_, [](const Pair& p) { return p.dead; });
  deadTracked_ = false;
  ending_.clear();
}

void ContactTracker::Deliver(Pair& p, EventType type) {
  for (int side = 0; side < 2; ++side) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << side);
    if (type == kEnter) {
      if (p.dead) return;
      p.told |= bit;
    } else if (!(p.told & bit)) {
      continue;
    } else if (type == kStay && p.dead) {
      return;
    }
    DeliverSide(p, side, type);
  }
}

void ContactTracker::DeliverSide(Pair& p, int side, EventType type) {
  const ColliderProxy& self = side == 0 ? *p.a : *p.b;
  const ColliderProxy& other = side == 0 ? *p.b : *p.a;
  // Destruction waits for the end of the frame, so objects and components outlive the
  // dispatch; a handler can only switch things off or mark them for destruction, which Live
  // and the pair's dead flag catch before every call.
  Collider* otherCollider = other.collider;
  SceneObject* const targets[2] = {self.object, self.eventBodyObject != self.object ? self.eventBodyObject : nullptr};

  Collision* c = nullptr;
  if (!p.trigger) {
    if (static_cast<std::size_t>(depth_) >= scratch_.size()) scratch_.emplace_back();
    c = &scratch_[static_cast<std::size_t>(depth_)];
    c->collider = otherCollider;
    c->gameObject = other.object;
    c->rigidbody = other.eventBody;
    c->relativeVelocity = side == 0 ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    c->contacts.clear();
    if (type != kExit && p.manifold) CopyPoints(p);
    if (type != kExit)
      for (int k = 0; k < p.pointCount; ++k) {
        ContactPoint cp = p.points[k];
        if (side == 1) cp.normal = -cp.normal;
        c->contacts.push_back(cp);
      }
  }

  ++depth_;
  for (SceneObject* target : targets) {
    if (!target) continue;
    // By index: a handler may add components to the object.
    const auto& components = target->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* comp = components[i].get();
      if (!(comp->hooks() & (type == kStay ? kHookContactStay : kHookContacts))) continue;
      if (type != kExit && p.dead) {
        --depth_;
        return;
      }
      if (!Live(comp)) continue;
      if (p.trigger) {
        switch (type) {
          case kEnter: comp->OnTriggerEnter(otherCollider); break;
          case kStay: comp->OnTriggerStay(otherCollider); break;
          case kExit: comp->OnTriggerExit(otherCollider); break;
        }
      } else {
        switch (type) {
          case kEnter: comp->OnCollisionEnter(*c); break;
          case kStay: comp->OnCollisionStay(*c); break;
          case kExit: comp->OnCollisionExit(*c); break;
        }
      }
    }
  }
  --depth_;
}

}  // namespace eng
