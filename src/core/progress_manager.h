#pragma once
// Loads the state of every persistent subsystem when the scene starts, saves it every 10 seconds
// of game time and whenever the application is left, and performs the full reset and the move to
// the next level. One save is one store transaction: a save is stored whole or not at all.
// The saved managers register their places and operations with SavedPlaces; the orders in which
// they are visited are the table of core/progress_order.h.
#include <bitset>
#include <span>

#include <functional>
#include <string_view>

#include "core/execution_order.h"
#include "core/progress_order.h"
#include "engine/component.h"
#include "engine/event.h"

namespace game {

class ProgressManager final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = order::kProgressLoad;
  static ProgressManager* instance;

  bool reset = false;  // a full reset is pending for the next leave-save
  float autoSaveCooldown = 10;  // seconds of game time between automatic saves
  float autoSaveTimer = 0;
  // The developer key Q: the tutorial subscribes and skips itself.
  eng::Event<> skipTutorialKeyEvent;

  // Saves every persistent subsystem. Asked for before the load has finished, it is recorded and
  // runs once when the load is done. True when the store took the whole save.
  bool Save();
  // Runs `change` and then the save of all progress in one store transaction, so a kill never
  // keeps a payment without what it paid for (a build, a sale, a purchase). Without a
  // ProgressManager the change is made and `unsaved` says once what waits for the next save.
  static void SaveWith(eng::World& world, const std::function<void()>& change, std::string_view unsaved);
  // Resets every persistent subsystem in memory; the next save stores the reset values.
  void ResetProgress();
  // Clears what belongs to the planet just won, saves, and reloads the scene.
  void NextLevel();
  // Full reset, saved at once, then a reload.
  void ResetLevelCompletely();
  bool loaded() const { return loaded_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void Load();
  // Calls the steps' operations in order; an empty place is skipped with one warning per scene.
  void Run(std::span<const progress::Step> steps);
  bool SaveNow();
  // The leave step: a pending reset first, then the save, as one transaction.
  bool Quit();
  void LeaveSave();
  // Q skips the tutorial, E resets everything, N moves to the next level; only the first of them
  // down in a frame acts.
  void DeveloperKeys();

  std::bitset<progress::kPlaceCount> warnedEmpty_;
  bool loaded_ = false;
  bool saveAfterLoad_ = false;
  // Frame after which the last leave-save was stored; leave events before the next frame find
  // nothing new to save.
  long long leaveSavedFrame_ = -1;
};

}  // namespace game
