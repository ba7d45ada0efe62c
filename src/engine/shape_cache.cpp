/*
 * Turns collider dimensions into integer keys and hands out one reference-counted Bullet shape per
 * key. Acquire builds the shape on a key's first request and adds a reference; Release drops one
 * and destroys the shape with the last. Each Acquire therefore needs one Release with an equal
 * key, and the cache keeps ownership of the pointer.
 */
#include "engine/shape_cache.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kUnits = 65536.0f;
// Degenerate sizes (a collider scaled to 0) would break the narrow phase.
constexpr float kMinHalfSize = 0.0005f;

// A non-finite size becomes the minimum and a negative one loses its sign, so -0.5 and 0.5 both
// give 32768.
std::int32_t Quantise(float v, float minimum) {
  if (!std::isfinite(v)) v = minimum;
  v = std::clamp(std::fabs(v), minimum, 1.0e5f);
  return static_cast<std::int32_t>(std::lround(v * kUnits));
}

float Size(std::int32_t q) { return static_cast<float>(q) / kUnits; }
}  // namespace

ShapeKey ShapeKey::MakeBox(vec3 h) {
  ShapeKey k;
  k.kind = Box;
  k.q[0] = Quantise(h.x, kMinHalfSize);
  k.q[1] = Quantise(h.y, kMinHalfSize);
  k.q[2] = Quantise(h.z, kMinHalfSize);
  return k;
}

ShapeKey ShapeKey::MakeSphere(float radius) {
  ShapeKey k;
  k.kind = Sphere;
  k.q[0] = Quantise(radius, kMinHalfSize);
  return k;
}

ShapeKey ShapeKey::MakeCapsule(float radius, float straight) {
  ShapeKey k;
  k.kind = Capsule;
  k.q[0] = Quantise(radius, kMinHalfSize);
  k.q[1] = Quantise(straight, 0);
  return k;
}

std::size_t ShapeKeyHash::operator()(const ShapeKey& k) const {
  std::uint64_t h = k.kind;
  // The multiplication between sizes makes their order count, so boxes 1x2x3 and 3x2x1 normally
  // hash differently.
  for (std::int32_t v : k.q) h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(v);
  return static_cast<std::size_t>(h ^ (h >> 29));
}

ShapeCache::ShapeCache() = default;
// Defined here because destroying the entries needs the complete Bullet type, which the header
// only declares.
ShapeCache::~ShapeCache() = default;

btCollisionShape* ShapeCache::Acquire(const ShapeKey& key) {
  Entry& e = shapes_[key];
  // A null shape marks an entry the lookup has just inserted.
  if (!e.shape) {
    switch (key.kind) {
      case ShapeKey::Box:
        e.shape = std::make_unique<btBoxShape>(btVector3(Size(key.q[0]), Size(key.q[1]), Size(key.q[2])));
        break;
      case ShapeKey::Sphere:
        e.shape = std::make_unique<btSphereShape>(Size(key.q[0]));
        break;
      case ShapeKey::Capsule:
        e.shape = std::make_unique<btCapsuleShape>(Size(key.q[0]), Size(key.q[1]));
        break;
      case ShapeKey::None:
        e.shape = std::make_unique<btEmptyShape>();
        break;
    }
  }
  ++e.refs;
  return e.shape.get();
}

void ShapeCache::Release(const ShapeKey& key) {
  auto it = shapes_.find(key);
  if (it == shapes_.end()) return;
  // No Bullet object refers to a shape once its last collider has let go of it.
  if (--it->second.refs <= 0) shapes_.erase(it);
}

}  // namespace eng
