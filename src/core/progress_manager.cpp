#include "core/progress_manager.h"

#include "core/ui_manager.h"
#include "engine/log.h"
#include "mining/mine_data.h"
#include "mining/mining_difficulty_manager.h"
#include "resources/inventory.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace game {

ProgressManager* ProgressManager::instance = nullptr;

namespace {
// Timers that add float frame times fall just short of exact multiples.
constexpr float kTimerTolerance = 1e-5f;
}  // namespace

void ProgressManager::Awake() { instance = this; }

void ProgressManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ProgressManager::Start() { Load(); }

void ProgressManager::TakeManagers() {
  if (!inventory) inventory = Inventory::instance;
  if (!mineData) mineData = MineData::instance;
  if (!miningDifficultyManager) miningDifficultyManager = MiningDifficultyManager::instnace;
}

void ProgressManager::Load() {
  // In this order, each from its manager's instance: TutorialManager (the buildings depend on its
  // stage), Inventory, BuildingManager, MineData, MiningDifficultyManager, then RocketBuilding if
  // the launch pad has brought one into being.
  TakeManagers();
  if (inventory)
    inventory->Load();
  else
    eng::log::Warning("no Inventory in the scene; the rover's resources are not loaded or saved");
  if (mineData)
    mineData->Load();
  else
    eng::log::Warning("no MineData in the scene; the mine is not loaded or saved");
  if (miningDifficultyManager)
    miningDifficultyManager->Load();
  else
    eng::log::Warning("no MiningDifficultyManager in the scene; the difficulty is not loaded or saved");
  loaded_ = true;
  if (saveAfterLoad_) {
    saveAfterLoad_ = false;
    SaveNow();
  }
}

bool ProgressManager::Save() {
  if (!loaded_) {
    // Writing now would store managers that have not read their saved state yet.
    if (!saveAfterLoad_) eng::log::Info("a save was asked for before the progress was loaded; it runs when the load is done");
    saveAfterLoad_ = true;
    return false;
  }
  return SaveNow();
}

bool ProgressManager::SaveNow() {
  const std::string& notStored = world().prefs()->notStoredReason();
  eng::log::Info(notStored.empty() ? "Saving data..." : "Saving data... not stored: " + notStored);
  // In this order: Inventory, TutorialManager, BuildingManager, MineData, MiningDifficultyManager,
  // then the rocket assembly's current instance if it exists.
  TakeManagers();
  return world().prefs()->Transaction([this] {
    if (inventory) inventory->Save();
    if (mineData) mineData->Save();
    if (miningDifficultyManager) miningDifficultyManager->Save();
  });
}

void ProgressManager::ResetProgress() {
  eng::log::Info("Reseting progress...");
  // In this order: Inventory (counters and money), TutorialManager, BuildingManager (upgrades,
  // aliens, shops), BuildingManager generators, MineData, MiningDifficultyManager, then
  // RocketBuilding if it is set. Level, reached level, the earnings upgrades, the last log-in,
  // the settings and the kit keys are not touched.
  TakeManagers();
  if (inventory) inventory->ResetProgress();
  if (mineData) mineData->ResetProgress();
  if (miningDifficultyManager) miningDifficultyManager->ResetProgress();
}

void ProgressManager::NextLevel() {
  eng::log::Info("Going to the next level...");
  // In this order, stored together with the save: Inventory (counters and money), BuildingManager
  // generators, MineData, then RocketBuilding if it is set. The level index and the difficulty
  // are LevelManager's; the tutorial stage, shops and upgrades carry over.
  // A failed store keeps the previous save whole (and says so); the reload then shows it.
  TakeManagers();
  world().prefs()->Transaction([this] {
    if (inventory) inventory->ResetProgress();
    if (mineData) mineData->ResetProgress();
    Save();
  });
  if (UIManager::instance)
    UIManager::instance->Retry();
  else
    eng::log::Warning("no UIManager in the scene; the scene is not reloaded for the next level");
}

void ProgressManager::ResetLevelCompletely() {
  reset = true;
  Quit();
  if (UIManager::instance)
    UIManager::instance->Retry();
  else
    eng::log::Warning("no UIManager in the scene; the scene is not reloaded after the reset");
}

bool ProgressManager::Quit() {
  return world().prefs()->Transaction([this] {
    if (reset) {
      reset = false;
      ResetProgress();
    }
    Save();
  });
}

void ProgressManager::Update() {
  autoSaveTimer += world().deltaTime();
  if (autoSaveTimer + kTimerTolerance >= autoSaveCooldown) {
    autoSaveTimer = 0;
    Save();
  }
}

void ProgressManager::LeaveSave() {
  const long long frame = world().time().frameCount;
  if (frame == leaveSavedFrame_) return;
  if (!loaded_) {
    Save();
    return;
  }
  if (Quit()) leaveSavedFrame_ = frame;
}

void ProgressManager::OnApplicationPause(bool paused) {
  if (paused) LeaveSave();
}

void ProgressManager::OnApplicationFocus(bool focused) {
  if (!focused) LeaveSave();
}

void ProgressManager::OnApplicationQuit() { LeaveSave(); }

}  // namespace game
