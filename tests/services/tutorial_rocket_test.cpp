// The rocket's two reports to the tutorial, on the rocket's small planet: the launch pad that
// comes to stand completes the launch pad stage, a module built into the rocket the last stage.
#include <gtest/gtest.h>

#include "rocket/rocket_scene.h"
#include "services/tutorial_manager.h"

namespace {

using TutorialRocketTest = test_rocket::RocketTest;

game::TutorialManager& tutorial() { return *game::TutorialManager::instance; }

TEST_F(TutorialRocketTest, ThePadThatComesToStandCompletesTheLaunchPadStage) {
  stage = 1;
  Load();
  StartPlay();
  ASSERT_FALSE(pad().activeSelf());
  manager().EnableFinishedBuilding(0, true);  // as its spot does when paid
  EXPECT_EQ(tutorial().TutorialLevel(), 2);
  EXPECT_EQ(store.GetInt("TutorialStage", -1), 2);

  // After a restart the pad stands by the stored stage; coming to stand again reports nothing.
  Load();
  EXPECT_TRUE(pad().activeSelf());
  EXPECT_EQ(tutorial().TutorialLevel(), 2);
}

TEST_F(TutorialRocketTest, AModuleOnTheRocketCompletesTheTutorial) {
  stage = 6;
  Load();
  StartPlay();
  ASSERT_TRUE(pad().activeSelf());
  Give(1);
  RunSeconds(1);
  EXPECT_EQ(tutorial().TutorialLevel(), 6);
  DriveOntoPad();
  ASSERT_GE(RunUntil([this] { return building().GetRocketModulesCount() == 2; }, 3), 0);
  EXPECT_TRUE(tutorial().IsComplete());
  EXPECT_EQ(store.GetInt("TutorialStage", -1), 7);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager().shopBuildingSpots->GetChild(i)->activeSelf());
}

}  // namespace
