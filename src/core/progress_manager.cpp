#include "core/progress_manager.h"

#include <string>

#include "core/instance.h"
#include "core/money_manager.h"
#include "core/saved_places.h"
#include "core/ui_manager.h"
#include "engine/input.h"
#include "engine/log.h"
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

void ProgressManager::Run(std::span<const progress::Step> steps) {
  for (const progress::Step& step : steps) {
    if (!SavedPlaces::Filled(step.place)) {
      const progress::PlaceInfo& info = progress::Info(step.place);
      const auto bit = static_cast<std::size_t>(step.place);
      if (!info.optional && !warnedEmpty_[bit]) {
        warnedEmpty_[bit] = true;
        eng::log::Warning(std::string("no ") + info.manager + " in the scene; " + info.lost, eng::LogAudience::Developer);
      }
      continue;
    }
    if (const auto operation = SavedPlaces::Get(step.place, step.operation)) operation();
  }
}

void ProgressManager::Load() {
  Run(progress::kLoadOrder);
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

void ProgressManager::SaveWith(eng::World& world, const std::function<void()>& change, std::string_view unsaved) {
  const auto changeAndSave = [&] {
    change();
    if (ProgressManager* progress = Instance<ProgressManager>(unsaved)) progress->Save();
  };
  if (eng::PrefStore* store = world.prefs())
    store->Transaction(changeAndSave);
  else
    changeAndSave();
}

bool ProgressManager::SaveNow() {
  const std::string& notStored = world().prefs()->notStoredReason();
  eng::log::Info(notStored.empty() ? "Saving data..." : "Saving data... not stored: " + notStored);
  return world().prefs()->Transaction([this] {
    Run(progress::kSaveOrder);
    // The balance of this moment, also after a save that failed since it last changed.
    if (MoneyManager::instance) MoneyManager::instance->Save();
  });
}

void ProgressManager::ResetProgress() {
  eng::log::Info("Reseting progress...");
  // Level, reached level, the earnings upgrades, the last log-in, the settings and the kit keys
  // have no place here and are not touched.
  Run(progress::kResetOrder);
}

void ProgressManager::NextLevel() {
  eng::log::Info("Going to the next level...");
  // Stored together with the save. The level index and the difficulty are LevelManager's; the
  // tutorial stage, shops and upgrades carry over. A failed store keeps the previous save whole
  // (and says so); the reload then shows it.
  world().prefs()->Transaction([this] {
    Run(progress::kNextLevelOrder);
    Save();
  });
  if (UIManager* ui = Instance<UIManager>("the scene is not reloaded for the next level")) ui->Retry();
}

void ProgressManager::ResetLevelCompletely() {
  reset = true;
  Quit();
  if (UIManager* ui = Instance<UIManager>("the scene is not reloaded after the reset")) ui->Retry();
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

void ProgressManager::DeveloperKeys() {
  const eng::Input& input = world().input();
  if (input.GetDeveloperKeyDown("q"))
    skipTutorialKeyEvent.Invoke();
  else if (input.GetDeveloperKeyDown("e"))
    ResetLevelCompletely();
  else if (input.GetDeveloperKeyDown("n"))
    NextLevel();
}

void ProgressManager::Update() {
  DeveloperKeys();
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
