/*
 * Picks a level index, wraps it onto the template list and instantiates that template. With
 * centring on, it then offsets the level by half its measured size and sends the matching camera
 * framing to the listeners. Awake gives LevelManager the number of levels before Start asks it for
 * the current one.
 */
#include "kits/runner/level_generator.h"

#include <cmath>
#include <string>

#include "core/level_manager.h"
#include "core/to_load_level_checker.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kits/runner/level_dimensions.h"

namespace game {

// Width picks the field of view and depth the rig, except that a half width above 5 forces rig 3.
// A level 8 wide and 6 deep has a = 4 and b = 3, which gives 105 degrees and rig 2.
LevelGenerator::Framing LevelGenerator::FramingFor(float a, float b) {
  const int rigByDepth = b <= 2 ? 0 : (b <= 4 ? 2 : 3);
  if (a <= 3) return {95, rigByDepth};
  if (a < 5) return {105, rigByDepth};
  if (a == 5) return {120, rigByDepth};
  return {120, 3};
}

int LevelGenerator::TemplateIndex(int index) const {
  const int n = static_cast<int>(levels.size());
  if (n == 0) return -1;
  return index < 0 ? 0 : index % n;
}

void LevelGenerator::Awake() {
  if (LevelManager::instance) LevelManager::instance->SetNumberOfLevels(static_cast<int>(levels.size()));
}

void LevelGenerator::Start() {
  int index = 0;
  // The test setting wins over a requested level, and that over the player's current level.
  if (test) {
    index = loadLevel;
  } else if (ToLoadLevelChecker* checker = ToLoadLevelChecker::instance; checker && checker->loadLevelSet) {
    index = checker->toLoad;
    // Clearing the flag uses the request up, so a later start does not repeat it.
    checker->loadLevelSet = false;
  } else if (LevelManager::instance) {
    index = LevelManager::instance->GetCurrentLevel();
  } else {
    eng::log::Warning("no LevelManager in the scene; the first level is shown");
  }
  const int shown = TemplateIndex(index);
  if (shown < 0) {
    eng::log::Warning("LevelGenerator has no level templates; no level is placed");
    return;
  }
  currentMapIndex = shown;
  eng::SceneObject* level = world().Instantiate(levels[static_cast<std::size_t>(shown)], eng::vec3(0), eng::quat(1, 0, 0, 0));
  currentLevel = level;
  if (!centerAtZero) return;
  LevelDimensions* dimensions = level->GetComponent<LevelDimensions>();
  if (!dimensions) dimensions = level->AddComponent<LevelDimensions>();
  dimensions->CalculateLevelDimensions();
  // The measuring step left the outermost tiles at 0, so minus half the size centres them: a width
  // of 8 gives -4.
  xOffset = -0.5f * dimensions->GetLevelWidth();
  zOffset = -0.5f * dimensions->GetLevelHeight();
  level->SetPosition({xOffset, yOffset, zOffset});
  const Framing framing = FramingFor(std::fabs(xOffset), std::fabs(zOffset));
  framingEvent.Invoke(framing.fieldOfView, framing.rig);
}

}  // namespace game
