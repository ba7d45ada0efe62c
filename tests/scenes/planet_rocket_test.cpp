// The rocket as the planet scene builds and wires it: the pad's loading zone takes the rover's
// modules into the rocket, the fourth launches it, and a flight of good taps wins a planet whose
// Continue moves to the next one; the module generator makes the rocket's own module.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buildings/building_manager.h"
#include "buildings/generator.h"
#include "core/game_manager.h"
#include "core/gameplay_loop.h"
#include "core/level_manager.h"
#include "core/progress_manager.h"
#include "engine/prefs.h"
#include "engine/text.h"
#include "engine/virtual_camera.h"
#include "engine/world.h"
#include "player/camera_controller.h"
#include "resources/inventory.h"
#include "resources/scale_resource.h"
#include "resources/stock.h"
#include "rocket/rocket.h"
#include "rocket/rocket_building.h"
#include "rocket/rocket_building_ui.h"
#include "rocket/randomize_rocket_module.h"
#include "rocket/rocket_module_decoration.h"
#include "rocket/tap_to_boost.h"
#include "rocket/thruster.h"
#include "scenes/planet_world.h"
#include "services/tutorial_manager.h"

namespace {

using game::GameManager;
using game::GameState;
using game::Inventory;
using game::ResourceType;
using game::RocketBuilding;

constexpr float kStep = 1.0f / 60;

struct PlanetRocketTest : ::testing::Test, planettest::PlanetWorld {
  void SetUp() override {
    step = kStep;
    tuning.tutorial.stage = game::TutorialManager::kStages;  // after the tutorial: the launch pad stands
    LoadAndPlay();
  }
  template <class Fn>
  bool RunUntil(Fn done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep) && !done(); ++i) world.Frame(kStep);
    return done();
  }
  eng::SceneObject& LoadingZone() const { return *RocketBuilding::instance->gameObject()->parent()->FindChild("Loading Zone"); }
  void StandInLoadingZone() {
    const eng::vec3 at = LoadingZone().position();
    world.FindWithTag("Player")->SetPosition({at.x, tuning.rover.bodySize.y * 0.5f, at.z});
  }
  static game::Stock& RoverModules() { return *Inventory::instance->GetStock(ResourceType::Module); }
  static std::string Counter() {
    return RocketBuilding::instance->rocketBuildingUI->rocketModulesDisplay->text;
  }
  static game::TapToBoost& Taps() { return *game::GameplayLoop::instance->tapController->GetComponent<game::TapToBoost>(); }
};

}  // namespace

TEST_F(PlanetRocketTest, TheLoadingZoneStacksTheRoversModulesUnderTheCapsuleAndTheFourthLaunches) {
  EXPECT_EQ(Counter(), "0/4");
  RoverModules().Populate(4);
  StandInLoadingZone();
  // One module every 0.6 s: after a second one is in and three wait on the rover.
  RunFor(1);
  EXPECT_EQ(Counter(), "1/4");
  EXPECT_EQ(RoverModules().GetCount(), 3);
  RunFor(1.3f);
  EXPECT_EQ(Counter(), "3/4");
  game::Rocket& rocket = *RocketBuilding::instance->rocket;
  EXPECT_FALSE(rocket.launched);

  // The fourth goes in at 2.4 s and the rocket launches half a second later.
  RunFor(0.55f);
  EXPECT_EQ(Counter(), "4/4");
  EXPECT_EQ(RoverModules().GetCount(), 0);
  EXPECT_FALSE(rocket.launched);
  // The newest module at the bottom, the capsule on top, each part higher than the one added
  // after it; every module wears one of its decorations.
  const auto& parts = RocketBuilding::instance->rocketModules;
  ASSERT_EQ(parts.size(), 5u);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    EXPECT_GT(parts[i - 1]->position().y, parts[i]->position().y) << "part " << i;
    const auto* decoration = parts[i]->GetComponent<game::RocketModuleDecoration>();
    ASSERT_TRUE(decoration);
    const auto& looks = decoration->decorationsHolder->children();
    EXPECT_EQ(std::count_if(looks.begin(), looks.end(), [](const auto& d) { return d->activeSelf(); }), 1) << "part " << i;
  }
  EXPECT_EQ(store.GetInt("RocketModules", -1), 4);

  ASSERT_TRUE(RunUntil([&] { return rocket.launched; }, 1));
  // By then the restacking is over: the newest module stands on the launch ring.
  EXPECT_NEAR(parts.back()->position().y - parts.back()->GetComponent<game::ScaleResource>()->GetCurrentScale().y * 0.5f,
              RocketBuilding::instance->gameObject()->position().y, 0.01f);
  EXPECT_FALSE(game::GameplayLoop::instance->rover->activeSelf());
  EXPECT_TRUE(Taps().gameObject()->activeInHierarchy());
  EXPECT_EQ(game::CameraController::instance->currentCamera, 1);
  EXPECT_EQ(game::CameraController::instance->cameras[1]->GetComponent<eng::VirtualCamera>()->follow.get(),
            rocket.GetLastModuleTransform());
  // It climbs on the bottom module's engine.
  const float start = rocket.gameObject()->position().y;
  RunFor(1);
  EXPECT_GT(rocket.gameObject()->position().y, start + 0.5f);
}

TEST_F(PlanetRocketTest, FourGoodTapsWinThePlanetAndContinueLoadsTheNextLevelWithANewMine) {
  RoverModules().Populate(4);
  StandInLoadingZone();
  game::Rocket& rocket = *RocketBuilding::instance->rocket;
  ASSERT_TRUE(RunUntil([&] { return rocket.launched; }, 5));
  const std::string firstMine = store.GetString("Mine 0", "");
  ASSERT_FALSE(firstMine.empty());

  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_TRUE(RunUntil([&] { return Taps().started() && Taps().activeTimer && Taps().barRatio <= 0.5f * Taps().thresholdRatio; }, 5));
    Tap({270, 500});
    EXPECT_EQ(rocket.ModulesLeft(), 4 - stage);
  }
  EXPECT_TRUE(Taps().finished());
  EXPECT_FALSE(Taps().failed());
  // The win comes 3 s after the last stage, with the next planet named on its menu.
  RunFor(2.9f);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameState::Play);
  RunFor(0.2f);
  ASSERT_EQ(GameManager::instance->CurrentGameState(), GameState::Win);
  EXPECT_TRUE(GameManager::instance->winMenu->activeSelf());
  EXPECT_EQ(world.Find("Win Menu")->FindChild("Reward")->GetComponent<eng::Text>()->text, "Next planet: Azure");

  // Continue, in the middle of the win menu's button once it has slid up into place.
  RunFor(0.4f);
  Tap({270, 960 * 0.36f});
  RunFor(0.1f);
  ASSERT_TRUE(game::LevelManager::instance);
  EXPECT_EQ(game::LevelManager::instance->GetCurrentLevel(), 1);
  EXPECT_EQ(store.GetInt("Level", -1), 1);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameState::Start);
  EXPECT_EQ(Counter(), "0/4");
  game::ProgressManager::instance->Save();
  const std::string nextMine = store.GetString("Mine 0", "");
  EXPECT_FALSE(nextMine.empty());
  EXPECT_NE(nextMine, firstMine);
}

TEST_F(PlanetRocketTest, TheModuleGeneratorMakesTheModuleTheRocketIsBuiltFrom) {
  const eng::Template& made = game::BuildingManager::instance->GetFinishedBuilding(2)->GetComponent<game::Generator>()->generatedItemTemplate;
  EXPECT_EQ(made.name(), RocketBuilding::instance->moduleTemplate.name());
  eng::SceneObject* module = world.Instantiate(made);
  EXPECT_TRUE(module->GetComponent<game::Thruster>());
  EXPECT_TRUE(module->GetComponent<game::RandomizeRocketModule>());
  const auto* decoration = module->GetComponent<game::RocketModuleDecoration>();
  ASSERT_TRUE(decoration);
  EXPECT_EQ(decoration->decorationsHolder->childCount(), 3);
  // A unit drum: piles shrink it, the rocket stretches it.
  EXPECT_EQ(module->GetComponent<game::ScaleResource>()->defaultScale, eng::vec3(1));
}
