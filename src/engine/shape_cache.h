#pragma once
// Shared Bullet shapes, one per kind and size: the mine's thousands of equal boxes use one
// shape. Sizes are rounded to 1/65536 m so float noise in scales does not split them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math.h"

class btCollisionShape;

namespace eng {

struct ShapeKey {
  enum Kind : std::uint8_t { None, Box, Sphere, Capsule };
  Kind kind = None;
  std::int32_t q[3] = {0, 0, 0};

  static ShapeKey MakeBox(vec3 halfExtents);
  static ShapeKey MakeSphere(float radius);
  // radius and the length of the straight part between the two caps
  static ShapeKey MakeCapsule(float radius, float straight);
  bool operator==(const ShapeKey& o) const { return kind == o.kind && q[0] == o.q[0] && q[1] == o.q[1] && q[2] == o.q[2]; }
};

struct ShapeKeyHash {
  std::size_t operator()(const ShapeKey& k) const;
};

class ShapeCache {
 public:
  ShapeCache();
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  btCollisionShape* Acquire(const ShapeKey& key);
  void Release(const ShapeKey& key);
  std::size_t size() const { return shapes_.size(); }

 private:
  struct Entry {
    std::unique_ptr<btCollisionShape> shape;
    int refs = 0;
  };
  std::unordered_map<ShapeKey, Entry, ShapeKeyHash> shapes_;
};

}  // namespace eng
