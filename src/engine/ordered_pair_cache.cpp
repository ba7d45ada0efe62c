#include "engine/ordered_pair_cache.h"

#include <algorithm>
#include <numeric>

namespace eng {

namespace {

// A pair's first proxy has the lower id, and the cache holds each pair of proxies once.
bool Before(const btBroadphasePair& x, const btBroadphasePair& y) {
  if (x.m_pProxy0->m_uniqueId != y.m_pProxy0->m_uniqueId) return x.m_pProxy0->m_uniqueId < y.m_pProxy0->m_uniqueId;
  return x.m_pProxy1->m_uniqueId < y.m_pProxy1->m_uniqueId;
}

}  // namespace

// A new pair goes to the end, and a removed one leaves the last pair in its place.
btBroadphasePair* OrderedPairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  if (getNumOverlappingPairs() != before) unsorted_ = true;
  return pair;
}

void* OrderedPairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  if (getNumOverlappingPairs() != before) unsorted_ = true;
  return info;
}

void OrderedPairCache::Sort() {
  if (!unsorted_) return;
  unsorted_ = false;
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  const int n = pairs.size();
  int firstOut = 1;
  while (firstOut < n && !Before(pairs[firstOut], pairs[firstOut - 1])) ++firstOut;
  if (firstOut >= n) return;

  const auto count = static_cast<std::size_t>(n);
  order_.resize(count);
  std::iota(order_.begin(), order_.end(), 0);
  std::sort(order_.begin(), order_.end(), [&pairs](int x, int y) { return Before(pairs[x], pairs[y]); });
  where_.resize(count);
  copy_.resize(count);
  for (int k = 0; k < n; ++k) {
    where_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])] = k;
    copy_[static_cast<std::size_t>(k)] = pairs[k];
  }
  for (int k = 0; k < n; ++k) pairs[k] = copy_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];

  // The hash buckets and chains name pairs by index: renumber them, each chain keeping its order.
  const auto renumber = [this](int index) { return index == BT_NULL_PAIR ? BT_NULL_PAIR : where_[static_cast<std::size_t>(index)]; };
  for (int h = 0; h < m_hashTable.size(); ++h) m_hashTable[h] = renumber(m_hashTable[h]);
  next_.resize(count);
  for (int k = 0; k < n; ++k) next_[static_cast<std::size_t>(k)] = renumber(m_next[order_[static_cast<std::size_t>(k)]]);
  for (int k = 0; k < n; ++k) m_next[k] = next_[static_cast<std::size_t>(k)];
}

}  // namespace eng
