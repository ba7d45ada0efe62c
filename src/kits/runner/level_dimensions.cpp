/*
 * Takes the bounds of the tile centres, shifts the level's children by them, then measures again
 * so that the stored bounds and sizes describe the final positions.
 */
#include "kits/runner/level_dimensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

void LevelDimensions::MeasureTiles() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  minX = minZ = kInf;
  maxX = maxZ = -kInf;
  for (const auto& tile : allTiles) {
    if (!tile) continue;
    const eng::vec3 p = tile->position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  // Without a live tile the bounds are still inverted infinities; zeros keep the caller from
  // shifting by them.
  if (minX > maxX) minX = maxX = minZ = maxZ = 0;
}

void LevelDimensions::CalculateLevelDimensions() {
  allTiles.clear();
  eng::SceneObject* level = gameObject();
  for (const auto& child : level->children())
    if (!child->CompareTag("Player")) allTiles.emplace_back(child.get());
  MeasureTiles();
  auto shiftChildren = [level](eng::vec3 by) {
    // Children tagged "Player" move too, which keeps their place relative to the tiles.
    for (const auto& child : level->children()) child->SetPosition(child->position() + by);
  };
  // Tiles from x = -3 to 5 move by 3 and end at 0 to 8, a width of 8.
  if (minX != 0) shiftChildren({-minX, 0, 0});
  if (minZ != 0) {
    // The tiles' own z, measured again after the move along x.
    MeasureTiles();
    shiftChildren({0, 0, -minZ});
  }
  MeasureTiles();
  levelWidth = std::fabs(maxX - minX);
  levelHeight = std::fabs(maxZ - minZ);
}

}  // namespace game
