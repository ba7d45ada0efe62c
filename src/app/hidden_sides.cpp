#include "app/hidden_sides.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace app {

namespace {

// Neighbours meet within this share of a box's size.
constexpr float kTolerance = 1e-3f;

struct Key {
  const void* mesh;
  long long x, y, z;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    for (long long v : {k.x, k.y, k.z}) h = h * 1000003u ^ std::hash<long long>()(v);
    return h;
  }
};

// Points a tolerance apart share a cell unless they straddle its edge; a neighbour missed that
// way only keeps its sides drawn. Rounds half away from zero as llround does, inline: a float
// plus a half is exact in a double, and this runs for every side of every box each frame.
long long Cell(float v, float step) {
  const float q = v / step;
  if (!(std::fabs(q) < 1e15f)) return std::llround(q);
  const double d = q;
  return static_cast<long long>(d < 0 ? d - 0.5 : d + 0.5);
}

bool SameLinearPart(const glm::mat4& a, const glm::mat4& b, float tolerance) {
  for (int c = 0; c < 3; ++c)
    if (glm::length(eng::vec3(a[c]) - eng::vec3(b[c])) > tolerance) return false;
  return true;
}

}  // namespace

unsigned HideableSides(unsigned closed) {
  unsigned out = 0;
  for (unsigned axis = 0; axis < 3; ++axis) {
    const unsigned neg = 1u << (axis * 2), pos = neg << 1;
    if (closed & pos) out |= neg;
    if (closed & neg) out |= pos;
  }
  return out;
}

std::vector<unsigned> FindHiddenSides(const std::vector<BoxPlacement>& boxes) {
  std::vector<unsigned> hidden(boxes.size(), 0);
  float extent = 0;
  for (const auto& b : boxes)
    if (b.hideable)
      for (int c = 0; c < 3; ++c) extent = std::max(extent, glm::length(eng::vec3(b.model[c])) * b.size[c]);
  if (extent <= 0) return hidden;
  const float tolerance = extent * kTolerance;
  std::unordered_multimap<Key, std::size_t, KeyHash> cells;
  cells.reserve(boxes.size());
  auto keyOf = [&](const void* mesh, eng::vec3 p) {
    return Key{mesh, Cell(p.x, tolerance), Cell(p.y, tolerance), Cell(p.z, tolerance)};
  };
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].hideable) cells.emplace(keyOf(boxes[i].mesh, eng::vec3(boxes[i].model[3])), i);

  auto covered = [&](const BoxPlacement& b, eng::vec3 at) {
    auto [lo, hi] = cells.equal_range(keyOf(b.mesh, at));
    for (auto it = lo; it != hi; ++it) {
      const BoxPlacement& n = boxes[it->second];
      if (glm::length(eng::vec3(n.model[3]) - at) <= tolerance && SameLinearPart(n.model, b.model, tolerance)) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const BoxPlacement& b = boxes[i];
    for (int axis = 0; axis < 3 && b.hideable; ++axis) {
      const eng::vec3 along = eng::vec3(b.model[axis]) * b.size[axis];
      const eng::vec3 at(b.model[3]);
      const unsigned neg = 1u << (axis * 2), pos = neg << 1;
      if ((b.hideable & neg) && covered(b, at - along)) hidden[i] |= neg;
      if ((b.hideable & pos) && covered(b, at + along)) hidden[i] |= pos;
    }
  }
  return hidden;
}

}  // namespace app
