#pragma once
// Bullet's pair cache, its pairs kept in the order of their proxies' ids. Bullet files new pairs
// in the order it walks its bounding-volume trees, and the shape of those trees depends on their
// whole history: when each proxy was filed, moved or removed, and the re-balancing passes. The
// pairs' order decides which stale pairs the broadphase drops first, how bodies join into islands
// and in which order the solver meets their contacts; sorted before each of those uses, a scene
// moves the same way however its trees were built. Internal to the physics files.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace eng {

class OrderedPairCache final : public btHashedOverlappingPairCache {
 public:
  // Puts the pairs in the order of (first id, second id), keeping each pair's algorithm and
  // manifold and the hash chains that find it. Free when no pair came or went since.
  void Sort();

  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;

 private:
  bool unsorted_ = false;
  std::vector<int> order_;  // new index to old
  std::vector<int> where_;  // old index to new
  std::vector<btBroadphasePair> copy_;
  std::vector<int> next_;
};

}  // namespace eng
