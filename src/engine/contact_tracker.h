#pragma once
// Contact events from Bullet's manifolds: after every step the touching pairs are collected,
// sorted and merge-diffed against the previous step's, then dispatched as enter, stay and exit.
// A trigger pair ends in the first step it is missing, so a stay always means "inside". A solid
// pair ends only after kGraceSteps missing steps, through which its stays go on: an impact makes
// the manifold flicker, and the grace keeps that from reading as exit and enter again.
// Only pairs with a side whose object (or body object) has a component overriding a contact hook
// are tracked: a listener added later hears of a lasting contact as an enter.
// A collider that leaves the world has its pairs ended here at once, and is never named again:
// the tracked set holds only proxies that are registered (or, during a dispatch, retired ones
// whose pairs are all marked dead).
// A solid pair's points are read from its manifold only when an event hands them out: most
// pairs are heard only for their start and end. Until the next step changes the manifolds (or one
// of them goes with its object), the points of a pair not heard yet can still be copied; then
// they are kept only if a stay of the pair can be heard, which the grace steps hand out. A stay
// listener that comes to a pair only while the pair is missing hears its stays without points.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/collision.h"
#include "engine/math.h"

class btDispatcher;
class btPersistentManifold;

namespace eng {

struct ColliderProxy;

class ContactTracker {
 public:
  // A solid pair missing for more than this many steps ends; a trigger pair ends at once.
  static constexpr int kGraceSteps = 2;
  static constexpr float kTouchDistance = 0.001f;

  // Diffs the touching pairs of the manifolds against the previous step's.
  void Collect(btDispatcher& dispatcher);
  // Delivers the events found by the last Collect; `stayListeners` is the world's count of stay
  // listeners added so far.
  void Dispatch(std::uint64_t stayListeners);
  // Before a step changes the manifolds: copies the points a later stay can still hand out.
  void Settle(std::uint64_t stayListeners);
  // Before a proxy's Bullet object leaves, which frees its manifolds: copies its pairs' points.
  void Keep(const ColliderProxy& proxy);
  // A collider's events go to another body's object now.
  void Retarget() { retargeted_ = true; }
  // Ends every pair of a collider that is leaving the world: exits at once, or silently.
  void Purge(ColliderProxy& proxy, bool notify);
  // True while events are being delivered; proxies and pairs may only be freed when not.
  bool busy() const { return busy_ > 0; }
  // Drops ended pairs; only when not busy.
  void Compact();
  std::size_t size() const { return tracked_.size(); }

 private:
  enum EventType : std::uint8_t { kEnter, kStay, kExit };
  struct Pair {
    std::uint64_t key = 0;
    ColliderProxy* a = nullptr;  // the side registered first
    ColliderProxy* b = nullptr;
    // The touching manifold of this step, while its points are not copied yet.
    const btPersistentManifold* manifold = nullptr;
    vec3 velocityA{0};
    vec3 velocityB{0};
    ContactPoint points[4];  // as seen by a: normals point from b towards a
    std::uint8_t pointCount = 0;
    std::uint8_t missing = 0;
    std::uint8_t told = 0;  // bit per side: that side has been told of the enter
    bool trigger = false;
    bool dead = false;
  };
  // A touching manifold of a tracked pair, found before the pairs are sorted.
  struct Touch {
    std::uint64_t key;
    const btPersistentManifold* manifold;
    bool operator==(const Touch&) const = default;
  };
  struct Event {
    EventType type;
    bool ending;  // the pair is in ending_, else in tracked_
    std::uint32_t index;
  };

  // Makes p the pair of the touch, as of this step; its told bits stay.
  static void Fill(Pair& p, const Touch& t);
  // Takes a pair on to this step's touch of the same two colliders.
  static void Refill(Pair& p, const Touch& t);
  static void CopyPoints(Pair& p);
  void Deliver(Pair& p, EventType type);
  void DeliverSide(Pair& p, int side, EventType type);
  static vec3 VelocityOf(const ColliderProxy& p);

  std::vector<Pair> tracked_;  // sorted by key
  std::vector<Touch> touches_;
  // The touches of the last step that had to be sorted, as found and as sorted.
  std::vector<Touch> unsorted_;
  std::vector<Touch> sorted_;
  std::vector<Pair> next_;
  std::vector<Pair> ending_;
  std::vector<Event> events_;
  bool allStay_ = false;  // the last Collect found the same pairs again: a stay of each, no events_
  std::vector<Pair*> purged_;
  std::deque<Collision> scratch_;  // one per nesting level of deliveries
  int depth_ = 0;
  int busy_ = 0;
  std::uint64_t stayListeners_ = 0;  // the world's count when the last dispatch began
  bool dispatching_ = false;
  bool retargeted_ = false;  // since the last dispatch began
  bool deadTracked_ = false;  // a purge ended pairs of tracked_ since the last Compact
};

}  // namespace eng
