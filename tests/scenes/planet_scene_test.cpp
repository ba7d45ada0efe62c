#include "scenes/planet_scene.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/camera_rig_system.h"
#include "engine/virtual_camera.h"
#include "engine/text.h"
#include "engine/ui_system.h"

namespace {

struct PlanetSceneFixture : ::testing::Test {
  game::PlanetTuning tuning;
  eng::World world;
  void Load() {
    world.AddSystem<eng::UISystem>(world);
    world.AddSystem<eng::CameraRigSystem>(world);
    game::RegisterPlanetScene(world, tuning);
    world.LoadSceneNow(0);
  }
};

}  // namespace

TEST_F(PlanetSceneFixture, RoverStartsAtTheOriginFacingTheFirstHolder) {
  Load();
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

TEST_F(PlanetSceneFixture, InterfaceShowsTheStartTextAndCountersInsideTheScreen) {
  Load();
  world.Frame(0.02f);
  std::vector<eng::UIDrawItem> items;
  world.GetSystem<eng::UISystem>()->CollectDrawList(items);
  bool tapToPlay = false;
  for (const auto& item : items) {
    if (auto* text = dynamic_cast<eng::Text*>(item.graphic); text && text->text == "Tap to play") tapToPlay = true;
    EXPECT_GE(item.rect.min.x, 0) << item.graphic->gameObject()->name;
    EXPECT_GE(item.rect.min.y, 0) << item.graphic->gameObject()->name;
    EXPECT_LE(item.rect.max.x, 540) << item.graphic->gameObject()->name;
    EXPECT_LE(item.rect.max.y, 960) << item.graphic->gameObject()->name;
  }
  EXPECT_TRUE(tapToPlay);
  EXPECT_TRUE(world.Find("Coal Counter"));
  EXPECT_TRUE(world.Find("Crystal Counter"));
  EXPECT_EQ(world.Find("Level Label")->GetComponent<eng::Text>()->text, "Cinder");
}

TEST_F(PlanetSceneFixture, PaletteMaterialsCarryTheThreeShadedColours) {
  tuning.look.testInPlayMode = true;
  tuning.look.testIndex = 2;
  Load();
  const auto* ground = world.Find("Ground")->GetComponent<eng::MeshRenderer>();
  ASSERT_TRUE(ground && ground->material);
  const game::PlanetPalette& verdant = tuning.look.palettes[2];
  EXPECT_EQ(ground->material->GetColor("_BaseColor"), verdant.ground.base);
  EXPECT_EQ(ground->material->GetColor("_HColor"), verdant.ground.highlight);
  EXPECT_EQ(ground->material->GetColor("_SColor"), verdant.ground.shadow);
}

TEST_F(PlanetSceneFixture, ReloadBuildsTheSameLayoutAgain) {
  Load();
  int before = 0, after = 0;
  world.ForEachObject([&](eng::SceneObject&) { ++before; });
  world.ReloadActiveScene();
  world.Frame(0.02f);
  world.ForEachObject([&](eng::SceneObject&) { ++after; });
  EXPECT_EQ(before, after);
}
