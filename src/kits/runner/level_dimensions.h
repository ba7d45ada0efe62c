#pragma once
// On a level template: measures the level from its tiles (the direct children not tagged
// "Player") and moves every child so that the outermost tiles start at x = 0 and z = 0.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class LevelDimensions final : public eng::Component {
 public:
  float levelWidth = 0;   // along x, between the outermost tile centres
  float levelHeight = 0;  // along z
  std::vector<eng::Ref<eng::SceneObject>> allTiles;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

  // A level without tiles measures 0 by 0 and moves nothing.
  void CalculateLevelDimensions();
  float GetLevelWidth() const { return levelWidth; }
  float GetLevelHeight() const { return levelHeight; }

 private:
  void MeasureTiles();
};

}  // namespace game
