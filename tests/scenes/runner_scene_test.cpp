/*
 * Loads the runner scene on a store in memory and checks what the level generator, camera, crowd
 * and race bar have settled on after the first frames. Load() hands the fixture's store and tuning
 * to the world, so a test that needs a stored level writes it first. The second test covers a
 * level number beyond the templates.
 */
#include "scenes/runner_scene.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/virtual_camera.h"
#include "kits/runner/formation_manager.h"
#include "kits/runner/level_generator.h"
#include "kits/runner/progress_bar_manager.h"
#include "kits/runner/runner_keys.h"
#include "player/camera_controller.h"

namespace {

struct RunnerSceneTest : ::testing::Test {
  game::RunnerTuning tuning;
  eng::LogCapture log;
  // Declared before the world, which is given its address, so that it is destroyed after the
  // world.
  eng::MemoryPrefStore store;
  eng::World world;
  void Load() {
    world.SetPrefs(&store);
    world.input().SetScreenSize(540, 960);
    game::AddRunnerSystems(world);
    game::RegisterRunnerScene(world, tuning);
    world.LoadSceneNow(0);
    world.RunFrames(3, 1.0f / 60);
  }
};

}  // namespace

TEST_F(RunnerSceneTest, TheLevelIsPlacedAroundTheCrowdAndTheCameraTakesTheRigOfItsSize) {
  Load();
  auto* generator = world.FindObjectOfType<game::LevelGenerator>();
  ASSERT_NE(generator->currentLevel.get(), nullptr);
  EXPECT_EQ(generator->currentMapIndex, 0);
  // Four columns 3 wide: the outermost tile centres 9 apart, so a = 4.5 and a field of view of
  // 105; the long track takes rig 3.
  EXPECT_FLOAT_EQ(generator->xOffset, -4.5f);
  // Tile centres span the track less one tile, and half of that centres them. A track of 100 with
  // tiles of 10, for instance, would give -45.
  EXPECT_FLOAT_EQ(generator->zOffset, -(game::TrackLength(tuning) - tuning.track.tileLength) * 0.5f);
  EXPECT_EQ(game::CameraController::instance->currentCamera, 3);
  EXPECT_FLOAT_EQ(game::CameraController::instance->cameras[3]->GetComponent<eng::VirtualCamera>()->fieldOfView, 105);
  auto* crowd = world.FindWithTag("Player")->GetComponent<game::FormationManager>();
  EXPECT_EQ(crowd->GetCount(), tuning.crowd.start);
  // The whole pool exists from the start, while GetCount tells only the members in use.
  EXPECT_EQ(crowd->entities.size(), static_cast<std::size_t>(tuning.crowd.pool));
  EXPECT_EQ(crowd->counter->text, std::to_string(tuning.crowd.start));
  // The race bar found the finish line and both rivals, and shows their markers.
  auto* bar = game::ProgressBarManager::instance;
  ASSERT_NE(bar->finishLine.get(), nullptr);
  EXPECT_EQ(bar->bots.size(), 2u);
  EXPECT_TRUE(bar->botIndicators[1]->gameObject()->activeSelf());
  EXPECT_GT(bar->maxDistance, game::TrackLength(tuning) * 0.8f);
  for (const auto& line : log.lines())
    if (line.audience == eng::LogAudience::User) EXPECT_NE(line.level, eng::LogLevel::Warning) << line.text;
}

TEST_F(RunnerSceneTest, AStoredLevelPastTheTemplatesPlaysThemAgainAndKeepsItsNumber) {
  store.SetInt(game::runner_keys::kLevel.name, 4);
  Load();
  // The remainder picks the template: with three of them, level 4 would play index 1. The level
  // number itself is not wrapped.
  EXPECT_EQ(world.FindObjectOfType<game::LevelGenerator>()->currentMapIndex, 4 % tuning.track.levels);
  EXPECT_EQ(game::LevelManager::instance->GetCurrentLevel(), 4);
  EXPECT_EQ(game::LevelManager::instance->GetNumberOfLevels(), tuning.track.levels);
}
