/*
 * Drives the level generator through whole frames and checks which template it places, how it
 * measures and centres the result, and what framing it announces. Most tests go through
 * MakeGenerator, which stores a level number, hands over templates and records the framing event.
 * The framing rule is checked apart, on plain numbers without a world.
 */
#include "kits/runner/level_generator.h"

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "core/to_load_level_checker.h"
#include "kits/runner/level_dimensions.h"
#include "runner_scene.h"

using game::LevelGenerator;
using runnertest::RunnerTest;

namespace {

// Tiles at x 2, 4, 6 along z 10 and 20, and a "Player" start that is not measured.
eng::Template TileLevel(const std::string& name) {
  return eng::Template(name, [](eng::SceneObject& root) {
    // With x as the outer loop, child 0 is the corner (2, 10) and child 5 the opposite corner (6,
    // 20). The measuring test relies on this order.
    for (float x : {2.0f, 4.0f, 6.0f})
      for (float z : {10.0f, 20.0f}) root.world().CreateObject("Tile", &root)->SetLocalPosition({x, 0, z});
    eng::SceneObject* start = root.world().CreateObject("Start", &root);
    start->tag = "Player";
    start->SetLocalPosition({-50, 0, -50});
  });
}

struct LevelTest : RunnerTest {
  LevelGenerator* MakeGenerator(std::vector<eng::Template> levels, int stored = 0) {
    world.BeginBuild();
    eng::SceneObject* o = world.CreateObject("Levels");
    auto* level = o->AddComponent<game::LevelManager>();
    // The key is read from the LevelManager itself, so that component has to exist before the
    // number can be stored.
    store.SetInt(level->levelKey, stored);
    auto* g = o->AddComponent<LevelGenerator>();
    g->levels = std::move(levels);
    g->yOffset = -1;
    // Subscribed before EndBuild and the first frame, since the tests read the recorded values
    // straight after MakeGenerator returns.
    g->framingEvent.Subscribe([this](float fov, int rig) {
      framedFov = fov;
      framedRig = rig;
    });
    world.EndBuild();
    world.Frame(kDt);
    return g;
  }
  float framedFov = 0;
  // No expected rig is -1, so a test that reads 0 or more knows the event was raised.
  int framedRig = -1;
};

}  // namespace

TEST(LevelFraming, FieldOfViewAndRigFollowTheLevelsSize) {
  struct Case {
    float a, b, fov;
    int rig;
  };
  // The field of view follows the first size: 95 up to 3, 105 at 4, 120 from 5. The rig depends on
  // both: a second size of 1 gives rig 0 at 3 and 5, but rig 3 at 5.25.
  const Case cases[] = {{2, 5, 95, 3},   {3, 1, 95, 0},    {3, 2.5f, 95, 2}, {4, 4, 105, 2},
                        {5, 1, 120, 0},  {5, 3, 120, 2},   {5.25f, 1, 120, 3}, {0, 0, 95, 0}};
  for (const Case& c : cases) {
    const LevelGenerator::Framing f = LevelGenerator::FramingFor(c.a, c.b);
    EXPECT_FLOAT_EQ(f.fieldOfView, c.fov) << c.a << " x " << c.b;
    EXPECT_EQ(f.rig, c.rig) << c.a << " x " << c.b;
  }
}

TEST_F(LevelTest, TheLevelIsMeasuredFromItsTilesAndCentredOnTheOrigin) {
  LevelGenerator* g = MakeGenerator({TileLevel("Level 1")});
  eng::SceneObject* level = g->currentLevel.get();
  ASSERT_NE(level, nullptr);
  const auto* d = level->GetComponent<game::LevelDimensions>();
  EXPECT_FLOAT_EQ(d->GetLevelWidth(), 4);
  EXPECT_FLOAT_EQ(d->GetLevelHeight(), 10);
  EXPECT_EQ(d->allTiles.size(), 6u);
  // Tiles are shifted so that their lowest corner is the level's own origin: (2, 0, 10) becomes
  // (0, 0, 0) and (6, 0, 20) becomes (4, 0, 10).
  EXPECT_EQ(level->GetChild(0)->localPosition(), eng::vec3(0, 0, 0));
  EXPECT_EQ(level->GetChild(5)->localPosition(), eng::vec3(4, 0, 10));
  // Minus half of width 4 and of height 10, with yOffset as y. The framing below equals the
  // table's row for 2 x 5, the half sizes.
  EXPECT_EQ(level->position(), eng::vec3(-2, -1, -5));
  EXPECT_FLOAT_EQ(framedFov, 95);
  EXPECT_EQ(framedRig, 3);
}

TEST_F(LevelTest, TheStoredLevelPicksItsTemplateAndLevelsPastTheLastPlayThemAgain) {
  // Stored level 3 lies beyond the last index, 1, and lands on index 1, which is 3 modulo 2.
  LevelGenerator* g = MakeGenerator({TileLevel("Level 1"), TileLevel("Level 2")}, 3);
  EXPECT_EQ(g->currentMapIndex, 1);
  EXPECT_EQ(g->currentLevel->name, "Level 2");
  EXPECT_EQ(game::LevelManager::instance->GetNumberOfLevels(), 2);
}

TEST_F(LevelTest, APendingChosenLevelIsUsedOnceThenCleared) {
  world.BeginBuild();
  auto* checker = world.CreateObject("Checker")->AddComponent<game::ToLoadLevelChecker>();
  world.EndBuild();
  checker->loadLevelSet = true;
  checker->toLoad = 1;
  world.BeginBuild();
  // No LevelManager is created here, so index 1 can only come from the checker, which was filled
  // in beforehand.
  auto* g = world.CreateObject("Levels")->AddComponent<LevelGenerator>();
  g->levels = {TileLevel("Level 1"), TileLevel("Level 2")};
  world.EndBuild();
  world.Frame(kDt);
  EXPECT_EQ(g->currentMapIndex, 1);
  EXPECT_FALSE(checker->loadLevelSet);
}

TEST_F(LevelTest, NoTemplatesPlaceNothingAndATileLessLevelMeasuresNothing) {
  LevelGenerator* g = MakeGenerator({});
  EXPECT_EQ(g->currentLevel.get(), nullptr);
  EXPECT_TRUE(log.Contains("no level templates"));
  LevelGenerator* empty = MakeGenerator({eng::Template("Empty", [](eng::SceneObject&) {})});
  ASSERT_NE(empty->currentLevel.get(), nullptr);
  EXPECT_FLOAT_EQ(empty->currentLevel->GetComponent<game::LevelDimensions>()->GetLevelWidth(), 0);
  // With nothing measured there is no centring shift, and only the yOffset of -1 remains.
  EXPECT_EQ(empty->currentLevel->position(), eng::vec3(0, -1, 0));
}
