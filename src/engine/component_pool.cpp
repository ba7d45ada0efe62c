/*
 * Serves component memory from one free list and one current slab per size class. Freed blocks are
 * reused first, then new ones are cut from the slab; blocks over kMaxPooled bytes go to the global
 * heap. FreeComponent must get the size that was allocated, since that alone picks the class.
 */
#include "engine/component_pool.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace eng {

#if defined(__SANITIZE_ADDRESS__)

void* AllocateComponent(std::size_t size) { return ::operator new(size); }
void FreeComponent(void* p, std::size_t) { ::operator delete(p); }

#else

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kSlabBytes = 64 * 1024;

// The link lives inside the freed block itself, so the free list needs no memory of its own.
struct FreeNode {
  FreeNode* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

struct Pools {
  SizeClass classes[kMaxPooled / kGranule + 1];
  std::vector<void*> slabs;
  ~Pools() {
    for (void* s : slabs) std::free(s);
  }
};

Pools& GetPools() {
  static Pools pools;
  return pools;
}

}  // namespace

void* AllocateComponent(std::size_t size) {
  if (size > kMaxPooled) return ::operator new(size);
  // Rounds up to the granule: 40 bytes become 48, class 3.
  const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
  Pools& pools = GetPools();
  SizeClass& sc = pools.classes[rounded / kGranule];
  if (sc.free) {
    FreeNode* n = sc.free;
    sc.free = n->next;
    return n;
  }
  // A tail too short for one block is left unused: 1365 blocks of 48 bytes fill 65520 of 65536.
  if (sc.cursor == nullptr || sc.cursor + rounded > sc.end) {
    void* slab = std::aligned_alloc(64, kSlabBytes);
    if (!slab) throw std::bad_alloc();
    pools.slabs.push_back(slab);
    sc.cursor = static_cast<char*>(slab);
    sc.end = sc.cursor + kSlabBytes;
  }
  void* p = sc.cursor;
  sc.cursor += rounded;
  return p;
}

void FreeComponent(void* p, std::size_t size) {
  if (size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
  SizeClass& sc = GetPools().classes[rounded / kGranule];
  auto* n = static_cast<FreeNode*>(p);
  n->next = sc.free;
  sc.free = n;
}

#endif

}  // namespace eng
