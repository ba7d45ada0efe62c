// The rocket assembly on the launch pad: the capsule and the counter, modules from the rover,
// their stacking, the launch check, the save, the load and the loss after a failed flight.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/progress_manager.h"
#include "rocket/rocket_scene.h"

using namespace test_rocket;
using game::GameState;

namespace {

float HeightOf(const eng::SceneObject& part) { return part.GetComponent<game::ScaleResource>()->GetCurrentScale().y; }

}  // namespace

TEST_F(RocketTest, AFreshPadHoldsTheCapsuleAndShowsNoneOfFour) {
  Load();
  RunSeconds(1);
  EXPECT_EQ(counterText(), "0/4");
  ASSERT_EQ(building().GetRocketModulesCount(), 1);
  eng::SceneObject& capsule = *building().rocketModules[0];
  EXPECT_EQ(capsule.parent(), rocket().gameObject());
  // Twice its unit size, standing on the pad.
  EXPECT_EQ(capsule.GetChild(0)->localScale(), eng::vec3(2));
  EXPECT_NEAR(capsule.position().y, kPad.y + 1, 1e-4f);
  EXPECT_FALSE(rocket().launched);
}

// Three modules A, B, C: from the pad upwards C, B, A, then the capsule, each resting on the one
// below by the heights drawn as the modules entered the rover's pile (2 to 5 units on the rocket).
TEST_F(RocketTest, NewModulesGoInAtTheBottomAndLiftTheRest) {
  Load();
  StartPlay();
  Give(3);
  RunSeconds(1);
  DriveOntoPad();
  ASSERT_GE(RunUntil([this] { return building().GetRocketModulesCount() == 4; }, 3), 0);
  DriveAway();
  RunSeconds(1);

  EXPECT_EQ(counterText(), "3/4");
  const auto& stack = building().rocketModules;
  // Children in the order added, capsule first.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rocket().gameObject()->GetChild(i), stack[static_cast<std::size_t>(i)].get());
  float floor = kPad.y;
  for (int i = 3; i >= 0; --i) {
    const eng::SceneObject& part = *stack[static_cast<std::size_t>(i)];
    const float h = HeightOf(part);
    if (i > 0) {
      EXPECT_GE(h, 2.0f);
      EXPECT_LE(h, 5.0f);
      EXPECT_NE(h, 2.0f) << "the height was drawn as the module entered the rover's pile";
    }
    EXPECT_NEAR(part.position().y, floor + 0.5f * h, 1e-3f) << "part " << i;
    EXPECT_NEAR(part.position().x, kPad.x, 1e-4f);
    EXPECT_NEAR(part.position().z, kPad.z, 1e-4f);
    floor += h;
  }
  for (int i = 1; i < 4; ++i) {
    const eng::SceneObject& module = *stack[static_cast<std::size_t>(i)];
    EXPECT_EQ(module.GetChild(0)->localScale().x, 2) << "a module keeps its own width on the rocket";
    int decorations = 0;
    for (const auto& d : module.FindChild("Decorations")->children()) decorations += d->activeSelf();
    EXPECT_EQ(decorations, 1);
  }
  EXPECT_FALSE(rocket().launched);
  EXPECT_EQ(moduleStored(), 3);
}

TEST_F(RocketTest, TheFourthModuleLaunchesHalfASecondLaterAndAFifthStaysOnTheRover) {
  Load();
  StartPlay();
  Give(5);
  RunSeconds(1);
  DriveOntoPad();
  ASSERT_GE(RunUntil([this] { return building().GetRocketModulesCount() == 5; }, 3), 0);
  EXPECT_EQ(counterText(), "4/4");
  RunSeconds(0.4);
  EXPECT_FALSE(rocket().launched);
  RunSeconds(0.2);
  EXPECT_TRUE(rocket().launched);
  EXPECT_EQ(game::GameplayLoop::instance->GetGameplayState(), game::GameplayState::Rocket_Launch);
  EXPECT_TRUE(game::GameplayLoop::instance->tapController->activeSelf());
  EXPECT_EQ(rocket().gameObject()->parent(), nullptr);
  EXPECT_EQ(followed(), rocket().gameObject()->GetChild(4));
  EXPECT_EQ(inventory().GetCount(ResourceType::Module), 1);
  EXPECT_EQ(building().GetRocketModulesCount(), 5);
}

TEST_F(RocketTest, AFailedFlightWithFourModulesKeepsTwoForTheRetry) {
  Launch();
  Press();  // far above the zone
  ASSERT_TRUE(tap().failed());
  RunSeconds(1.1);
  ASSERT_EQ(gm().CurrentGameState(), GameState::GameOver);
  EXPECT_EQ(moduleStored(), 2);
  Load();
  EXPECT_EQ(counterText(), "2/4");
  EXPECT_EQ(building().GetRocketModulesCount(), 3);
}

TEST_F(RocketTest, AFailedFlightKeepsAllButTwoModulesBetweenOneAndTen) {
  modulesRequired = 13;
  const struct {
    int modules, kept;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 5}, {12, 10}, {13, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modules);
    store.SetInt("RocketModules", c.modules);
    Load();
    ASSERT_EQ(building().GetRocketModulesCount(), c.modules + 1);
    building().Failed();
    EXPECT_EQ(moduleStored(), c.kept);
  }
}

// Saved counts are rebuilt from the module template at its own height, up to the configured
// count; the load's saves keep the count.
TEST_F(RocketTest, LoadRebuildsTheStoredModulesUpToTheConfiguredCount) {
  const struct {
    int stored, built;
    bool warned;
  } cases[] = {{3, 3, false}, {0, 0, false}, {9, 4, true}, {-2, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store.SetInt("RocketModules", c.stored);
    log.Clear();
    Load();
    RunSeconds(0.2);  // short of the launch check
    EXPECT_EQ(building().GetRocketModulesCount(), c.built + 1);
    EXPECT_EQ(counterText(), std::to_string(c.built) + "/4");
    EXPECT_EQ(log.Contains("stored rocket has"), c.warned);
    if (c.built > 0) {
      EXPECT_EQ(moduleStored(), c.built);
    }
    RunSeconds(1);
    for (int i = 1; i <= c.built; ++i)
      EXPECT_EQ(HeightOf(*building().rocketModules[static_cast<std::size_t>(i)]), 2.0f);
  }
}

// However often the rocket is switched on, it needs the configured modules plus the capsule.
TEST_F(RocketTest, TheRequiredCountIsTheConfiguredCountPlusTheCapsule) {
  Load();
  for (int i = 0; i < 2; ++i) {
    rocket().gameObject()->SetActive(false);
    world.Frame(kDt);
    rocket().gameObject()->SetActive(true);
    world.Frame(kDt);
  }
  EXPECT_EQ(rocket().ModulesRequired(), 5);
  EXPECT_EQ(rocket().GetRequiredModulesCount(), 5);
  counter().RefreshUI();
  EXPECT_EQ(counterText(), "0/4");
}

// A pad built during play is reset by the move to the next level and by the full reset.
TEST_F(RocketTest, APadBuiltDuringPlayIsClearedByTheNextLevelAndTheFullReset) {
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {{"next level", [] { game::ProgressManager::instance->NextLevel(); }},
               {"full reset", [] { game::ProgressManager::instance->ResetLevelCompletely(); }}};
  stage = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    Load();
    StartPlay();
    ASSERT_FALSE(pad().activeSelf());
    manager().EnableFinishedBuilding(0, true);
    building().CreateRocket();
    building().CreateRocket();
    ASSERT_EQ(moduleStored(), 2);
    c.run();
    EXPECT_EQ(moduleStored(), 0);
    world.Frame(kDt);  // the reload
  }
}

// A rocket found complete before play waits for play; the tap that starts play is no boost.
TEST_F(RocketTest, ARocketCompleteBeforePlayLaunchesHalfASecondAfterPlayStarts) {
  store.SetInt("RocketModules", 4);
  Load();
  RunSeconds(3);
  EXPECT_FALSE(rocket().launched);
  EXPECT_FALSE(game::GameplayLoop::instance->tapController->activeSelf());
  EXPECT_EQ(game::GameplayLoop::instance->GetGameplayState(), game::GameplayState::Not_Started);
  StartPlay();
  RunSeconds(0.4);
  EXPECT_FALSE(rocket().launched);
  RunSeconds(0.2);
  EXPECT_TRUE(rocket().launched);
  RunSeconds(0.2);
  EXPECT_FALSE(tap().failed());
  EXPECT_EQ(rocket().ModulesLeft(), 5);
}

// A launch check that comes late (every module schedules one) finds the flight under way.
TEST_F(RocketTest, ALateLaunchCheckChangesNothingInFlight) {
  Launch();
  Press();
  ASSERT_TRUE(tap().failed());
  rocket().ModuleAdded(&building());
  EXPECT_FALSE(game::GameplayLoop::instance->tapController->activeSelf());
  EXPECT_TRUE(rocket().stopped);
}

// The counter grows at every refresh and shrinks back a cooldown after the last one.
TEST_F(RocketTest, TheCounterStaysEnlargedUntilACooldownAfterTheLastRefresh) {
  Load();
  RunSeconds(2);
  eng::SceneObject& panel = *counter().canvas;
  ASSERT_EQ(panel.localScale(), eng::vec3(1));
  counter().RefreshUI();
  RunSeconds(0.4);
  counter().RefreshUI();
  RunSeconds(0.45);  // the first refresh's return would have begun at 0.5 s
  EXPECT_NEAR(panel.localScale().x, 1.3f, 1e-4f);
  RunSeconds(1.2);
  EXPECT_NEAR(panel.localScale().x, 1.0f, 1e-4f);
}
