/*
 * Decides which level is played and keeps its index in the preference store. Start takes the index
 * from the store unless the level checker carries a choice, in which case the choice wins and is
 * stored. NextLevel advances and stores the index, then tells its subscribers. The highest level
 * reached has its own key, so replaying an early level does not lower it.
 */
#include "core/level_manager.h"

#include <limits>

#include "core/to_load_level_checker.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace game {

LevelManager* LevelManager::instance = nullptr;

namespace {
// A level index from the store or from a level button; nothing exists below level 0.
int ValidLevel(int level, const char* source) {
  if (level >= 0) return level;
  eng::log::Warning(std::string(source) + " level " + std::to_string(level) + " is below 0; level 0 is played");
  return 0;
}
}  // namespace

void LevelManager::Awake() { instance = this; }

void LevelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelManager::Start() {
  eng::PrefStore& store = *world().prefs();
  reachedLevel = store.GetInt(reachedLevelKey, keys::kReachedLevel.defaultValue);
  ToLoadLevelChecker* checker = ToLoadLevelChecker::instance;
  if (!checker || !checker->loadLevelSet) {
    currentLevel = ValidLevel(store.GetInt(levelKey, keys::kLevel.defaultValue), "the stored");
    ShowLevelName();
    // A checker that survived an earlier reload destroys this copy at once.
    if (levelCheckerTemplate)
      world().Instantiate(levelCheckerTemplate);
    else
      eng::log::Warning("LevelManager has no level checker template; a chosen level cannot be loaded");
    return;
  }
  currentLevel = ValidLevel(checker->toLoad, "the chosen");
  // Storing the choice lets a later start without one resume at this level.
  SaveLevel();
  eng::log::Info("Display: " + LevelName(currentLevel));
  ShowLevelName();
  // The choice is used up; left set, the flag would make the next Start load it again over the
  // stored level.
  checker->loadLevelSet = false;
}

void LevelManager::NextLevel() {
  if (currentLevel < std::numeric_limits<int>::max()) ++currentLevel;
  SaveLevel();
  if (levelAdvancedEvent.size() > 0)
    levelAdvancedEvent.Invoke();
  else
    eng::log::Warning("no MiningDifficultyManager in the scene; the next level is not harder to mine");
}

void LevelManager::SaveLevel() {
  eng::PrefStore& store = *world().prefs();
  store.SetInt(levelKey, currentLevel);
  // With 5 reached and 2 being played, levelKey becomes 2 and the reached level stays 5.
  if (reachedLevel < currentLevel) store.SetInt(reachedLevelKey, currentLevel);
}

std::string LevelManager::LevelName(int level) const {
  if (level >= 0 && level < static_cast<int>(levelNames.size())) return levelNames[static_cast<std::size_t>(level)];
  // Shown numbers start at 1, so index 4 without a name reads "Level 5"; widening keeps the + 1
  // from overflowing.
  return "Level " + std::to_string(static_cast<long long>(level) + 1);
}

void LevelManager::ShowLevelName() {
  if (levelCounterDisplay)
    levelCounterDisplay->text = LevelName(currentLevel);
  else
    eng::log::Warning("LevelManager has no level label; the level name is not shown");
}

}  // namespace game
