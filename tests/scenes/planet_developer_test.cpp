// The makers' keys and the presentation set-up on the planet: nothing acts in a player's game;
// with the developer controls on, each key does its one thing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildings/building_manager.h"
#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "mining/mining_difficulty_manager.h"
#include "player/background.h"
#include "scenes/planet_world.h"
#include "services/creative_setup_controls.h"
#include "services/tutorial_manager.h"

namespace {

// Loads a planet with known stored values, presses a maker's key and reads back money, tutorial
// stage, scenery, mining difficulty and the captured log. Stored values and tuning have to be in
// place before the planet loads, since the tests expect the loaded managers to show them. A key
// press counts once frames have run, so the press helper runs a few itself. The managers are
// reached through static instances, which is why the table test lets one planet go out of scope
// before it builds the next.
constexpr float kDt = 0.02f;

// One planet; the table below builds a fresh one per case.
struct Planet : planettest::PlanetWorld {
  eng::LogCapture log;
  const eng::SceneObject* sceneryBefore = nullptr;

  // Writes 120 money and stage 3 first and loads afterwards, so both differ from the zero of a
  // fresh store and a reset or a payout shows up. The three frames let the scene settle before a
  // test reads anything.
  void Load(bool dev) {
    store.SetInt("Money", 120);
    store.SetInt("TutorialStage", 3);
    world.input().SetDeveloperKeys(dev);
    LoadPlanet();
    world.RunFrames(3, kDt);
  }
  // Runs three frames after the press, so a key that acted again in a later frame would log twice
  // and fail the counts of exactly 1.
  void Press(const char* key) {
    world.input().KeyPress(key);
    world.RunFrames(3, kDt);
  }
  int Money() const { return game::MoneyManager::instance->Money(); }
  int Stage() const { return game::TutorialManager::instance->TutorialLevel(); }
  // The planet has one background: L puts up a new copy of its scenery.
  const eng::SceneObject* Scenery() const {
    return world.FindObjectOfType<game::Background>()->currentBackgroundReference.get();
  }
  int Difficulty() const { return world.FindObjectOfType<game::MiningDifficultyManager>()->DifficultyLevel(); }
};

struct PlanetDeveloperTest : ::testing::Test, Planet {};

struct KeyCase {
  const char* key;
  // What the key does with the developer controls on, seen from the test.
  std::function<void(Planet&)> acted;
};

// Runs ten planets, five keys with the controls off and then on. The scenery pointer is taken
// after loading and before the press, because the "l" case compares against it.
TEST(PlanetDeveloperKeysTest, EveryKeyDoesNothingInAPlayersGameAndItsOneThingWithTheControlsOn) {
  const KeyCase cases[] = {
      {"q", [](Planet&) { EXPECT_TRUE(game::TutorialManager::instance->IsComplete()); }},
      {"e", [](Planet& t) {
         EXPECT_EQ(t.log.CountContaining("Reseting progress..."), 1);
         EXPECT_EQ(t.Stage(), 0);
       }},
      {"n", [](Planet& t) { EXPECT_EQ(t.log.CountContaining("Going to the next level..."), 1); }},
      {"space", [](Planet& t) {
         // No difficulty is stored here, so it starts at 0 and the key takes it to 5.
         EXPECT_EQ(t.log.CountContaining("Mining Difficulty = 5"), 1);
         EXPECT_EQ(t.Difficulty(), 5);
       }},
      {"l", [](Planet& t) { EXPECT_NE(t.Scenery(), t.sceneryBefore); }},
  };
  for (const KeyCase& c : cases) {
    for (const bool dev : {false, true}) {
      SCOPED_TRACE(std::string(c.key) + (dev ? " with --dev" : " without --dev"));
      Planet p;
      p.Load(dev);
      p.sceneryBefore = p.Scenery();
      ASSERT_TRUE(p.sceneryBefore);
      p.Press(c.key);
      if (dev) {
        c.acted(p);
        continue;
      }
      // Without the controls every observable is checked for every key, not just the one that key
      // would change.
      EXPECT_EQ(p.Money(), 120);
      EXPECT_EQ(p.Stage(), 3);
      EXPECT_EQ(p.Scenery(), p.sceneryBefore);
      EXPECT_EQ(p.Difficulty(), 0);
      EXPECT_EQ(p.log.CountContaining("Reseting progress"), 0);
      EXPECT_EQ(p.log.CountContaining("next level"), 0);
      EXPECT_EQ(p.log.CountContaining("DEBUGGING"), 0);
      EXPECT_EQ(p.world.FindObjectOfType<game::CreativeSetupControls>(true), nullptr);
    }
  }
}

TEST_F(PlanetDeveloperTest, QAndNInOneFrameOnlySkipTheTutorial) {
  Load(true);
  // Both presses are queued before any frame runs, so the same frame sees them; the tutorial skip
  // wins and the level change is not logged.
  world.input().KeyPress("q");
  world.input().KeyPress("n");
  world.RunFrames(3, kDt);
  EXPECT_TRUE(game::TutorialManager::instance->IsComplete());
  EXPECT_EQ(log.CountContaining("Going to the next level..."), 0);
}

// The switch does not remember the stored value: 3 goes to 0, and the next press gives 5 rather
// than 3.
TEST_F(PlanetDeveloperTest, SpaceSwitchesTheDifficultyToZeroAndBack) {
  store.SetInt("MiningDifficulty", 3);
  Load(true);
  ASSERT_EQ(Difficulty(), 3);
  Press("space");
  EXPECT_EQ(Difficulty(), 0);
  EXPECT_EQ(log.CountContaining("Mining Difficulty = 0"), 1);
  Press("space");
  EXPECT_EQ(Difficulty(), 5);
}

// The set-up replaces the stored 120 with 500 both in the manager and in the store. It needs the
// tuning flag as well as the developer controls.
TEST_F(PlanetDeveloperTest, ThePresentationSetUpTurnsTheTutorialOffShowsEveryBuildingAndSetsTheMoney) {
  tuning.creative.setup = true;
  Load(true);
  game::TutorialManager* tutorial = game::TutorialManager::instance;
  EXPECT_FALSE(tutorial->tutorialEnabled);
  for (const auto& panel : tutorial->tutorialMenus) EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(tutorial->tutorialArrow->activeSelf());
  EXPECT_EQ(Money(), 500);
  EXPECT_EQ(store.GetInt("Money"), 500);
  EXPECT_EQ(log.CountContaining("Money set to 500"), 1);
  // Every building stands, every spot is off.
  for (int i = 0; i < 3; ++i) {
    eng::SceneObject* spot = game::BuildingManager::instance->GetBuildingSpot(i);
    ASSERT_TRUE(spot);
    EXPECT_FALSE(spot->activeInHierarchy()) << "spot " << i;
  }
}

// With the flag set but the controls off, one warning is logged and the loaded 120 stays.
TEST_F(PlanetDeveloperTest, ThePresentationSetUpAskedForWithoutTheControlsWarnsAndChangesNothing) {
  tuning.creative.setup = true;
  Load(false);
  EXPECT_EQ(log.CountContaining("creative.setup needs the developer controls (--dev)"), 1);
  EXPECT_EQ(Money(), 120);
  EXPECT_TRUE(game::TutorialManager::instance->tutorialEnabled);
}

}  // namespace
