#include "scenes/planet_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/camera_rig_system.h"
#include "engine/prefs.h"
#include "engine/virtual_camera.h"
#include "engine/text.h"
#include "engine/ui_system.h"
#include "scenes/planet_systems.h"

namespace {

struct PlanetSceneFixture : ::testing::Test {
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  void Load() {
    world.SetPrefs(&store);
    world.input().SetScreenSize(540, 960);
    game::AddPlanetSystems(world, tuning);
    game::RegisterPlanetScene(world, tuning);
    world.LoadSceneNow(0);
  }
};

}  // namespace

TEST_F(PlanetSceneFixture, RoverStartsAtTheOriginFacingTheFirstHolder) {
  Load();
  world.Frame(0.02f);  // the progress load generates the mine
  eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(rover);
  EXPECT_NEAR(rover->position().x, 0, 1e-6);
  EXPECT_NEAR(rover->position().z, 0, 1e-6);
  EXPECT_NEAR(glm::dot(rover->forward(), eng::vec3(0, 0, 1)), 1, 1e-6);
  ASSERT_TRUE(rover->FindChild("Drill"));
  EXPECT_EQ(rover->FindChild("Drill")->localPosition(), tuning.rover.drillPosition);
  // A drive straight ahead reaches the first holder's blocks.
  eng::SceneObject* holder0 = world.FindWithTag("Mine")->FindChild("Holder 0");
  ASSERT_TRUE(holder0);
  bool ahead = false;
  for (const auto& block : holder0->children())
    ahead = ahead || (std::fabs(block->position().x) < 0.5f && block->position().z > 0);
  EXPECT_TRUE(ahead);
}

TEST_F(PlanetSceneFixture, MineHoldersAreFilledFromTheGridTunables) {
  tuning.mine.maxPosX = 2;  // x 0, 1, 2 and z 0..6: 21 blocks
  tuning.planet.holder1 = {8, 0, 10};
  Load();
  world.Frame(0.02f);
  eng::SceneObject* mine = world.FindWithTag("Mine");
  ASSERT_TRUE(mine);
  ASSERT_EQ(mine->childCount(), 2);
  EXPECT_EQ(mine->GetChild(0)->childCount(), 21);
  EXPECT_EQ(mine->GetChild(1)->position(), eng::vec3(8, 0, 10));
  const eng::SceneObject* block = mine->GetChild(0)->GetChild(0);
  ASSERT_EQ(block->childCount(), 4);
  EXPECT_LT(block->GetChild(0)->localPosition().x, 0);  // child 0 front left
  EXPECT_GT(block->GetChild(0)->localPosition().z, 0);
  // Columns by x first: the second block is the next z of the first x.
  EXPECT_EQ(mine->GetChild(0)->GetChild(1)->localPosition(), eng::vec3(0, 0, 1));
}

TEST_F(PlanetSceneFixture, CameraIsTaggedBehindAndAboveTheRoverLookingAtIt) {
  Load();
  eng::SceneObject* cam = world.FindWithTag("MainCamera");
  ASSERT_TRUE(cam);
  ASSERT_TRUE(cam->GetComponent<eng::Camera>());
  EXPECT_FLOAT_EQ(cam->GetComponent<eng::Camera>()->fieldOfView, tuning.camera.rigs[0].fieldOfView);
  const eng::vec3 rover = world.FindWithTag("Player")->position();
  EXPECT_NEAR(glm::length(cam->position() - (rover + tuning.camera.rigs[0].offset)), 0, 1e-4);
  EXPECT_NEAR(glm::dot(cam->forward(), glm::normalize(rover - cam->position())), 1, 1e-5);
  EXPECT_TRUE(cam->GetComponent<eng::SkyGradient>());
  // After a frame the rig system drives the camera from rig 0, to the same view.
  world.Frame(0.02f);
  const eng::VirtualCamera* live = world.GetSystem<eng::CameraRigSystem>()->liveRig();
  ASSERT_TRUE(live);
  EXPECT_EQ(live->gameObject()->name, "Rig 0");
  EXPECT_NEAR(glm::length(cam->position() - (rover + tuning.camera.rigs[0].offset)), 0, 1e-3);
  EXPECT_EQ(world.Find("Camera Rigs")->childCount(), 5);
}

// The texts shown, each checked to lie inside the 540 x 960 screen.
std::vector<std::string> ShownTexts(const eng::World& world) {
  std::vector<eng::UIDrawItem> items;
  world.GetSystem<eng::UISystem>()->CollectDrawList(items);
  std::vector<std::string> texts;
  for (const auto& item : items) {
    EXPECT_GE(item.rect.min.x, 0) << item.graphic->gameObject()->name;
    EXPECT_GE(item.rect.min.y, 0) << item.graphic->gameObject()->name;
    EXPECT_LE(item.rect.max.x, 540) << item.graphic->gameObject()->name;
    EXPECT_LE(item.rect.max.y, 960) << item.graphic->gameObject()->name;
    if (auto* text = dynamic_cast<eng::Text*>(item.graphic)) texts.push_back(text->text);
  }
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); }

TEST_F(PlanetSceneFixture, StartScreenThenATapShowsTheLevelAndTheCounters) {
  Load();
  world.Frame(0.02f);
  std::vector<std::string> texts = ShownTexts(world);
  EXPECT_TRUE(Has(texts, "Tap to play"));
  EXPECT_FALSE(Has(texts, "Cinder"));
  world.input().PointerDown({270, 500});
  world.Frame(0.02f);
  world.input().PointerUp({270, 500});
  world.Frame(0.02f);
  texts = ShownTexts(world);
  EXPECT_FALSE(Has(texts, "Tap to play"));
  EXPECT_TRUE(Has(texts, "Cinder"));
  EXPECT_TRUE(Has(texts, "II"));  // the pause button
}

TEST_F(PlanetSceneFixture, PauseFreezesTheGameUntilContinue) {
  Load();
  auto tap = [&](eng::vec2 at) {
    world.input().PointerDown(at);
    world.Frame(0.02f);
    world.input().PointerUp(at);
    world.Frame(0.02f);
  };
  tap({270, 500});
  ASSERT_EQ(world.timeScale(), 1);
  tap({540 - 48, 960 - 48});
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(world.Find("Pause Menu"));
  tap({270, 960 * 0.36f});
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_FALSE(world.Find("Pause Menu"));
}

TEST_F(PlanetSceneFixture, TheLevelPicksThePaletteCyclingThroughThem) {
  const struct {
    int level;
    bool test;
    int testIndex;
    int palette;
  } cases[] = {{0, false, 0, 0}, {1, false, 0, 1}, {5, false, 0, 1}, {7, false, 0, 3}, {1, true, 2, 2}};
  for (const auto& c : cases) {
    game::PlanetTuning t;
    t.look.testInPlayMode = c.test;
    t.look.testIndex = c.testIndex;
    eng::MemoryPrefStore s;
    s.SetInt("Level", c.level);
    eng::World w;
    w.SetPrefs(&s);
    game::AddPlanetSystems(w, t);
    game::RegisterPlanetScene(w, t);
    w.LoadSceneNow(0);
    w.Frame(0.02f);
    const auto* ground = w.Find("Ground")->GetComponent<eng::MeshRenderer>();
    ASSERT_TRUE(ground && ground->material);
    const game::PlanetPalette& expected = t.look.palettes[static_cast<std::size_t>(c.palette)];
    EXPECT_EQ(ground->material->GetColor("_BaseColor"), expected.ground.base) << "level " << c.level;
    EXPECT_EQ(ground->material->GetColor("_HColor"), expected.ground.highlight) << "level " << c.level;
    EXPECT_EQ(ground->material->GetColor("_SColor"), expected.ground.shadow) << "level " << c.level;
  }
}

TEST_F(PlanetSceneFixture, ReloadBuildsTheSameLayoutAgain) {
  Load();
  world.Frame(0.02f);
  int before = 0, after = 0;
  world.ForEachObject([&](eng::SceneObject&) { ++before; });
  world.ReloadActiveScene();
  world.Frame(0.02f);
  world.Frame(0.02f);  // the second level checker destroys itself at the end of the first frame
  world.ForEachObject([&](eng::SceneObject&) { ++after; });
  EXPECT_EQ(before, after);
  EXPECT_EQ(world.FindObjectsWithTag("Player").size(), 1u);
}
