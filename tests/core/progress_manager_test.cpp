/*
 * Checks when progress is saved, what a failed save does, and which stored keys survive a reset or
 * a move to the next level. Saves are counted by their log line, so the tests clear the log just
 * before the part they measure. Automatic saves follow game time, while losing focus, pausing and
 * quitting save at once, and successful saves of that kind with no frame between them count as
 * one. The key test fills the store from one table, loads the scene, runs a move and compares the
 * kept keys with the table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/save_keys.h"
#include "flow_scene.h"
#include "kits/stacking/stacking_keys.h"

using namespace game;
using flowtest::FlowTest;
using flowtest::kOffInterface;

namespace {

// A failed or unstored save logs the same words, so this counts attempts and not successes.
int Saves(const eng::LogCapture& log) { return log.CountContaining("Saving data..."); }

}  // namespace

TEST_F(FlowTest, AutomaticSaveEveryTenSecondsOfGameTimeOnly) {
  Begin();
  Tap(kOffInterface);
  log.Clear();
  // The saves fall at 10 s and 20 s, which leaves about 5 s on the timer for the part after the
  // pause.
  RunSeconds(25);
  EXPECT_EQ(Saves(log), 2);
  gm().Pause();
  RunSeconds(20);
  EXPECT_EQ(Saves(log), 2);
  gm().Continue();
  RunSeconds(4.9);  // 5 s of game time were left over before the pause
  EXPECT_EQ(Saves(log), 2);
  RunSeconds(0.2);
  EXPECT_EQ(Saves(log), 3);
}

TEST_F(FlowTest, EveryLeaveSavesAndLeavesBetweenTwoFramesSaveOnce) {
  struct Case {
    const char* name;
    std::function<void(eng::World&)> leave;
    int saves;
  };
  const Case cases[] = {
      {"focus lost, play, quit",
       [](eng::World& w) {
         w.NotifyFocus(false);
         w.RunFrames(10, 0.02f);
         w.NotifyFocus(true);
         w.RunFrames(10, 0.02f);
         // Frames have run since the focus was lost, so quitting saves a second time. Regaining
         // the focus saved nothing.
         w.NotifyQuit();
       },
       2},
      {"pause, resume, pause",
       [](eng::World& w) {
         w.NotifyPause(true);
         w.Frame(0.02f);
         w.NotifyPause(false);
         w.Frame(0.02f);
         w.NotifyPause(true);
       },
       2},
      {"focus lost, paused and quit without a frame between",
       [](eng::World& w) {
         // All three leaves come before the next frame, so they share one save.
         w.NotifyFocus(false);
         w.NotifyPause(true);
         w.NotifyQuit();
       },
       1},
      {"focus regained and resumed only",
       [](eng::World& w) {
         w.NotifyFocus(true);
         w.NotifyPause(false);
       },
       0},
  };
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new scene and a frame for its managers to start. The frames inside the
    // cases add up to 0.4 s at most, far from the 10 s of an automatic save.
    world.LoadSceneNow(0);
    world.Frame(kDt);
    log.Clear();
    c.leave(world);
    EXPECT_EQ(Saves(log), c.saves);
  }
}

TEST_F(FlowTest, AFailedSaveDoesNotCountAndTheNextOneTriesAgain) {
  Begin();
  Tap(kOffInterface);
  log.Clear();
  store.SetFailWrites(true);
  // The failed attempt logs its save line and one warning, and play goes on.
  world.NotifyFocus(false);
  EXPECT_EQ(Saves(log), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  store.SetFailWrites(false);
  world.NotifyQuit();  // no frame since the failed save, yet it is not folded into it
  EXPECT_EQ(Saves(log), 2);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("saving works again"));
  EXPECT_EQ(gm().CurrentGameState(), GameState::Play);
}

namespace {

// Asks for a save in its Start, before the progress is loaded.
struct EarlySaver : eng::Component {
  static constexpr int kExecutionOrder = order::kGameplayLoop;
  void Start() override { ProgressManager::instance->Save(); }
};

}  // namespace

TEST_F(FlowTest, ASaveAskedForBeforeTheLoadRunsOnceAfterIt) {
  EarlySaver* saver = nullptr;
  scene.extra = [&](eng::World& w) { saver = w.CreateObject("Saver")->AddComponent<EarlySaver>(); };
  Begin();
  ASSERT_TRUE(saver);
  // Exactly one: the early request is neither dropped nor run a second time after the load.
  EXPECT_EQ(Saves(log), 1);
  EXPECT_TRUE(ProgressManager::instance->loaded());
}

namespace {

// Only Kept leads to a check in the test below. Cleared marks a key that the test skips.
enum class After { Kept, Cleared };

struct KeyCase {
  // The full name in the store, including the part that the key functions add for one pile,
  // option, mine or skin.
  std::string key;
  eng::PrefValue seeded;
  After onReset;
  After onNextLevel;
};

// Every key of the game, seeded with a value that differs from its default.
std::vector<KeyCase> AllKeys() {
  using K = After;
  // A new key of the game belongs in this table with its two expectations. The seed must not be
  // its default, or a key that was reset to the default would look kept.
  return {
      {keys::kTutorialStage.name, 3, K::Cleared, K::Kept},
      {keys::kCoal.name, 5, K::Cleared, K::Cleared},
      {keys::kIron.name, 6, K::Cleared, K::Cleared},
      {keys::kBattery.name, 2, K::Cleared, K::Cleared},
      {keys::kModule.name, 1, K::Kept, K::Kept},
      {keys::PileKey("BatteryGenerator", ResourceType::Coal).name, 4, K::Cleared, K::Cleared},
      {keys::kResourceShop.name, 1, K::Cleared, K::Kept},
      {keys::kUpgradeShop.name, 1, K::Cleared, K::Kept},
      {keys::kAlienShop.name, 1, K::Cleared, K::Kept},
      {keys::UpgradeOptionKey("Drill").name, 2, K::Cleared, K::Kept},
      {keys::AlienOptionKey("Speed").name, 2, K::Cleared, K::Kept},
      {keys::MineKey(0).name, std::string(R"({"Items":[]})"), K::Cleared, K::Cleared},
      {keys::kMineSaved.name, 1, K::Cleared, K::Cleared},
      {keys::kMiningDifficulty.name, 2, K::Cleared, K::Kept},
      {keys::kRocketModules.name, 3, K::Cleared, K::Cleared},
      {keys::kMoney.name, 120, K::Cleared, K::Cleared},
      {keys::kLevel.name, 2, K::Kept, K::Kept},
      {keys::kReachedLevel.name, 2, K::Kept, K::Kept},
      {keys::kUpgrade1.name, 3, K::Kept, K::Kept},
      {keys::kUpgrade2.name, 4, K::Kept, K::Kept},
      {keys::kLastLogIn.name, std::string("2026-01-02 10:00:00"), K::Kept, K::Kept},
      {keys::kSFXAllowed.name, 0, K::Kept, K::Kept},
      {keys::kHapticsAllowed.name, 0, K::Kept, K::Kept},
      {stacking_keys::kCurrentSkin.name, 2, K::Kept, K::Kept},
      {stacking_keys::SkinKey(1).name, 1, K::Kept, K::Kept},
      {stacking_keys::kCoins.name, 9, K::Kept, K::Kept},
  };
}

}  // namespace

// The keys a reset or a move to the next level must keep are kept; the cleared ones are cleared
// by their owners' reset operations, which their own tests cover.
TEST_F(FlowTest, ResetAndNextLevelKeepTheKeysTheyMustKeep) {
  struct Move {
    const char* name;
    std::function<void()> run;
    // Points to the column of the table that applies to this move, so one loop can check both
    // moves.
    After KeyCase::*expectation;
  };
  const Move moves[] = {
      {"full reset", [] { ProgressManager::instance->ResetLevelCompletely(); }, &KeyCase::onReset},
      {"next level", [] { UIManager::instance->ProgressNextLevel(); }, &KeyCase::onNextLevel},
  };
  Begin();
  for (const Move& move : moves) {
    SCOPED_TRACE(move.name);
    // Empties the store so that nothing from the move before can pass for a kept value, then seeds
    // it before the load, because the managers read it at their start.
    store.DeleteAll();
    for (const KeyCase& k : AllKeys()) {
      // A seed that is neither int nor string would be stored by neither line, and a kept key
      // would then fail the HasKey check below.
      if (const int* i = std::get_if<int>(&k.seeded)) store.SetInt(k.key, *i);
      if (const std::string* s = std::get_if<std::string>(&k.seeded)) store.SetString(k.key, *s);
    }
    world.LoadSceneNow(0);
    world.Frame(kDt);
    Tap(kOffInterface);
    eng::Ref<GameManager> before(GameManager::instance);
    log.Clear();
    world.Frame(kDt);
    move.run();
    world.Frame(kDt);
    EXPECT_FALSE(before) << "the scene was reloaded";
    EXPECT_GE(Saves(log), 1);
    for (const KeyCase& k : AllKeys()) {
      if (k.*move.expectation != After::Kept) continue;
      SCOPED_TRACE(k.key);
      // Asserted and not just expected, because at() below throws for a missing key.
      ASSERT_TRUE(store.HasKey(k.key));
      EXPECT_EQ(store.values().at(k.key), k.seeded);
    }
  }
}

TEST_F(FlowTest, AFullResetLogsTheResetBeforeItsSave) {
  Begin();
  log.Clear();
  ProgressManager::instance->ResetLevelCompletely();
  // The reset and its save log exactly these two lines, in this order.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "Reseting progress...");
  EXPECT_EQ(log.lines()[1].text, "Saving data...");
  EXPECT_FALSE(ProgressManager::instance->reset);
  // No frame has run since the reset, so the reload is still waiting.
  EXPECT_TRUE(world.loadPending());
}

TEST_F(FlowTest, SavesIntoAStoreThatKeepsNothingAreLoggedAsNotStored) {
  // The world holds a pointer to this member, so assigning a new store in place reaches it without
  // another SetPrefs. It has to happen before the managers load.
  store = eng::MemoryPrefStore("/data cannot be written");
  Begin();
  Tap(kOffInterface);
  log.Clear();
  // Passes the 10 s interval once, and quitting adds the second save.
  RunSeconds(10.1);
  world.NotifyQuit();
  EXPECT_EQ(log.CountContaining("Saving data... not stored: /data cannot be written"), 2);
  // Both counts are 2, so no save line lacks the note that nothing was stored.
  EXPECT_EQ(Saves(log), 2);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "said once when the store was opened, not at every save";
}
