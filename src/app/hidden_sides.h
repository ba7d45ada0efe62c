#pragma once
// Sides of box-like meshes that touch a copy of the same mesh, placed the same way, one box
// further along: such sides lie inside the solid the two make together and are never seen, so
// the renderer leaves their triangles out (a grid of mine blocks draws only its outer shell).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math.h"

namespace app {

// The sides of a mesh's bounding box, as bits.
enum BoxSide : unsigned {
  kSideNegX = 1u << 0,
  kSidePosX = 1u << 1,
  kSideNegY = 1u << 2,
  kSidePosY = 1u << 3,
  kSideNegZ = 1u << 4,
  kSidePosZ = 1u << 5,
};

// The sides a mesh filling the box sides `closed` completely can hide: those whose opposite is
// closed, since the neighbour's opposite side is what covers them.
unsigned HideableSides(unsigned closed);

struct BoxPlacement {
  const void* mesh;       // placements of the same mesh only hide each other
  glm::mat4 model;        // mesh space to world
  eng::vec3 size;         // of the mesh's bounds, in mesh space
  unsigned hideable = 0;  // as HideableSides gives
};

// For each placement, the sides it may leave out because a neighbour covers them.
std::vector<unsigned> FindHiddenSides(const std::vector<BoxPlacement>& boxes);

}  // namespace app
