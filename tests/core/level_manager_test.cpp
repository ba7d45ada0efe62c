/*
 * Checks how the level index is read, shown, advanced and stored, and how a chosen level survives
 * a scene reload. The tests put values into the preference store, load the scene so that the
 * managers read them, and then compare the store with the managers. The store and the one level
 * checker outlive a load, while the managers are built anew. Retry, LoadLevel and NextLevel of the
 * UIManager take effect in a later frame, so a frame has to follow them before the result is read.
 */
#include <gtest/gtest.h>

#include <climits>

#include "flow_scene.h"
#include "mining/mining_difficulty_manager.h"

using namespace game;
using flowtest::FlowTest;
using flowtest::kOffInterface;

namespace {

// Goes through all objects of the world, so a second checker would be counted wherever it sits in
// the hierarchy.
int CheckerCount(const eng::World& world) {
  int n = 0;
  world.ForEachObject([&](eng::SceneObject& o) { n += o.GetComponent<ToLoadLevelChecker>() != nullptr; });
  return n;
}

std::string LevelLabel() { return LevelManager::instance->levelCounterDisplay->text; }

}  // namespace

TEST_F(FlowTest, FirstStartIsLevelZeroWithOneLevelChecker) {
  Begin();
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), 0);
  EXPECT_EQ(LevelManager::instance->GetLevelReached(), 0);
  EXPECT_EQ(LevelLabel(), "Mercury");
  EXPECT_EQ(MoneyManager::instance->Money(), 0);
  EXPECT_EQ(CheckerCount(world), 1);
}

TEST_F(FlowTest, OneLevelCheckerSurvivesReloads) {
  Begin();
  // The reference turns false once its object is destroyed, so it proves that the first checker is
  // still alive and was not replaced by a new one.
  eng::Ref<ToLoadLevelChecker> first(ToLoadLevelChecker::instance);
  ASSERT_TRUE(first);
  for (int i = 0; i < 3; ++i) {
    UIManager::instance->Retry();
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_EQ(CheckerCount(world), 1);
    EXPECT_TRUE(first);
    EXPECT_EQ(ToLoadLevelChecker::instance, first.get());
  }
}

TEST_F(FlowTest, NextLevelStoresTheLevelAndRaisesTheReachedLevelOnlyUpwards) {
  struct Case {
    int reached;
    int reachedAfter;
  };
  Begin();
  // The stored level is 2, so the move goes to 3. A reached level of 1 or 2 rises to 3, and a
  // reached level of 5 stays.
  for (const Case& c : {Case{1, 3}, Case{2, 3}, Case{5, 5}}) {
    SCOPED_TRACE(c.reached);
    store.SetInt("Level", 2);
    store.SetInt("ReachedLevel", c.reached);
    world.LoadSceneNow(0);
    world.Frame(kDt);
    LevelManager::instance->NextLevel();
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetInt("ReachedLevel"), c.reachedAfter);
    EXPECT_EQ(LevelManager::instance->GetLevelReached(), c.reached);  // as read at scene start
    EXPECT_EQ(LevelLabel(), "Earth");                                  // changes with the reload
  }
}

TEST_F(FlowTest, NextLevelRaisesTheMiningDifficultyOnce) {
  // The builder reads this flag through a reference at each load, so changing it decides what the
  // next scene contains.
  bool withDifficultyManager = true;
  scene.extra = [&](eng::World& w) {
    if (withDifficultyManager)
      w.Find("Managers")->AddComponent<MiningDifficultyManager>()->miningDifficultyLevels = {{1, 1, 1}, {2, 2, 2}};
  };
  Begin();
  for (bool with : {true, false}) {
    SCOPED_TRACE(with ? "with a difficulty manager" : "without one");
    withDifficultyManager = with;
    store.SetInt("Level", 2);
    // Difficulty 4 lies beyond the two entries of the table above, and the stored value must still
    // rise to 5. Without a manager it stays 4 and one warning is logged.
    store.SetInt("MiningDifficulty", 4);
    world.LoadSceneNow(0);
    world.Frame(kDt);
    log.Clear();
    LevelManager::instance->NextLevel();
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetInt("MiningDifficulty"), with ? 5 : 4);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), with ? 0 : 1);
  }
}

TEST_F(FlowTest, AChosenLevelIsAppliedOnceAfterTheReload) {
  store.SetInt("Level", 2);
  store.SetInt("ReachedLevel", 2);
  Begin();
  UIManager::instance->LoadLevel(1);
  world.Frame(kDt);
  world.Frame(kDt);
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), 1);
  EXPECT_EQ(store.GetInt("Level"), 1);
  EXPECT_EQ(store.GetInt("ReachedLevel"), 2);
  EXPECT_EQ(LevelLabel(), "Venus");
  EXPECT_TRUE(log.Contains("Display: Venus"));
  EXPECT_FALSE(ToLoadLevelChecker::instance->loadLevelSet);

  // Level 0 differs from the level chosen before. If the choice were still held, this reload would
  // bring back level 1.
  store.SetInt("Level", 0);
  UIManager::instance->Retry();
  world.Frame(kDt);
  world.Frame(kDt);
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), 0);
}

TEST_F(FlowTest, LevelNamesAndOutOfRangeLevels) {
  struct Case {
    int stored;
    int level;
    const char* label;
    bool warns;
  };
  Begin();
  // There are three names, for the indexes 0 to 2. Above them the label is the index plus one, so
  // 3 gives "Level 4", and for INT_MAX the sum must be formed in a type wider than int. A negative
  // index becomes 0 with a warning.
  for (const Case& c : {Case{2, 2, "Earth", false}, Case{3, 3, "Level 4", false}, Case{40, 40, "Level 41", false},
                        Case{-3, 0, "Mercury", true}, Case{INT_MAX, INT_MAX, "Level 2147483648", false}}) {
    SCOPED_TRACE(c.stored);
    store.SetInt("Level", c.stored);
    world.LoadSceneNow(0);
    // Cleared between the load and the first frame, because the warning is given when the managers
    // start in that frame.
    log.Clear();
    world.Frame(kDt);
    EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), c.level);
    EXPECT_EQ(LevelLabel(), c.label);
    EXPECT_EQ(log.Contains("below 0"), c.warns);
  }
}

// A damaged save may hold any number; the counter stops at the largest one instead of wrapping.
TEST_F(FlowTest, NextLevelAtTheLargestLevelIndexStaysThere) {
  store.SetInt("Level", INT_MAX);
  Begin();
  LevelManager::instance->NextLevel();
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), INT_MAX);
  EXPECT_EQ(store.GetInt("Level"), INT_MAX);
  // No reached level was stored, so it is raised to the same limit.
  EXPECT_EQ(store.GetInt("ReachedLevel"), INT_MAX);
}

TEST_F(FlowTest, NextLevelOfAOneSceneGameReloadsTheActiveScene) {
  Begin();
  // Turns false when the old scene is destroyed, which tells a real reload from a call that did
  // nothing, since the scene index is 0 either way.
  eng::Ref<GameManager> before(GameManager::instance);
  UIManager::instance->NextLevel();
  world.Frame(kDt);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_FALSE(before);
  EXPECT_TRUE(log.Contains("no scene has build index 1"));
}

TEST_F(FlowTest, NextLevelLoadsTheSceneWithTheNextBuildIndex) {
  Begin(2);
  UIManager::instance->NextLevel();
  world.Frame(kDt);
  EXPECT_EQ(world.activeSceneIndex(), 1);
}

namespace {

// The win menu's button as the scene binds it: advance the level, then move to the next level.
// The reload waits for a real-time delay, so a second press can come before it.
void AddWinButton(eng::World& world) {
  // Finds the menu by name, so this has to run as the scene's extra step, after the menus have
  // been created.
  eng::SceneObject* menu = world.Find("WinMenu");
  eng::SceneObject* b = world.CreateObject("NextButton", menu);
  auto* rect = b->AddComponent<eng::RectTransform>();
  // Only the size is set. The click in the test relies on the button lying at the middle of the
  // menu.
  rect->sizeDelta = eng::vec2(200, 100);
  b->AddComponent<eng::Image>();
  b->AddComponent<eng::Button>()->onClick.Subscribe([] {
    // The new level is stored before the reload is asked for, so the next scene reads it at its
    // start.
    LevelManager::instance->NextLevel();
    UIManager::instance->WaitAndRetry(1);
  });
}

// The press and the release each get a frame of their own, so the interface sees both.
void Click(eng::World& world, eng::vec2 p) {
  world.input().PointerDown(p);
  world.Frame(0.02f);
  world.input().PointerUp(p);
  world.Frame(0.02f);
}

}  // namespace

TEST_F(FlowTest, ASecondPressBeforeTheReloadDoesNotRaiseTheLevelAgain) {
  scene.extra = AddWinButton;
  Begin();
  Tap(kOffInterface);
  gm().Win();
  world.Frame(kDt);
  // The middle of the 540 x 960 screen.
  const eng::vec2 centre(270, 480);
  Click(world, centre);
  EXPECT_EQ(store.GetInt("Level"), 1);
  // The first press is still waiting out its delay of 1 s. Neither this press nor the direct Retry
  // may raise the level to 2.
  Click(world, centre);
  UIManager::instance->Retry();
  EXPECT_EQ(store.GetInt("Level"), 1);
  RunSeconds(1.1);
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), 1);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Start);
}
