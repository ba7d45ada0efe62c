// The autoplay's view of a planet: a block looked up by itself lies where the whole list puts it,
// and the parts counted for the blocks in sight are those of the listed blocks, with the rover in
// sight (every block placed) and without it (blocks behind the camera left out).
#include "scenes/planet_player_view.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"

namespace {

struct PlanetPlayerViewFixture : ::testing::Test {
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  game::PlanetPlayerView seen;
  void SetUp() override {
    world.SetPrefs(&store);
    world.input().SetScreenSize(540, 960);
    game::AddPlanetSystems(world, tuning);
    game::RegisterPlanetScene(world, tuning);
    world.LoadSceneNow(0);
    for (int i = 0; i < 5; ++i) world.Frame(0.02f);  // the progress load generates the mine
  }
  // Every block of the list found again by its id in a view filled afresh from the same frame.
  void ExpectEachBlockFoundAsListed() {
    autoplay::PlayerView listed;
    seen.Fill(world, &listed);
    const std::vector<autoplay::ViewBlock> blocks = listed.blocks();
    int parts = 0;
    for (const autoplay::ViewBlock& b : blocks) parts += b.partsLeft;
    EXPECT_EQ(listed.blockPartsLeft(), parts);

    autoplay::PlayerView one;
    seen.Fill(world, &one);
    EXPECT_EQ(one.blockPartsLeft(), parts);
    for (const autoplay::ViewBlock& b : blocks) {
      const autoplay::ViewBlock* found = one.Block(b.id);
      ASSERT_TRUE(found) << b.id;
      EXPECT_EQ(found->center, b.center) << b.id;
      EXPECT_EQ(found->partsLeft, b.partsLeft) << b.id;
      EXPECT_EQ(found->material, b.material) << b.id;
    }
  }
};

TEST_F(PlanetPlayerViewFixture, ABlockLookedUpAloneLiesWhereTheListPutsIt) {
  autoplay::PlayerView v;
  seen.Fill(world, &v);
  ASSERT_TRUE(v.roverSeen);
  ASSERT_FALSE(v.blocks().empty());
  ExpectEachBlockFoundAsListed();
}

TEST_F(PlanetPlayerViewFixture, WithoutTheRoverInSightBlocksBehindTheCameraAreLeftOutOfListAndCount) {
  autoplay::PlayerView before;
  seen.Fill(world, &before);
  const std::size_t all = before.blocks().size();
  // The camera turned away from the mine: the blocks behind it are drawn in towards the rover
  // while it is in sight, and cannot be placed without it.
  eng::Camera* camera = eng::Camera::Main(world);
  ASSERT_TRUE(camera);
  eng::SceneObject* eye = camera->gameObject();
  eye->SetRotation(glm::angleAxis(glm::pi<float>(), eng::vec3(0, 1, 0)) * eye->rotation());
  autoplay::PlayerView turned;
  seen.Fill(world, &turned);
  ASSERT_TRUE(turned.roverSeen);
  EXPECT_EQ(turned.blocks().size(), all);
  ExpectEachBlockFoundAsListed();

  eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(rover);
  rover->SetActive(false);
  autoplay::PlayerView v;
  seen.Fill(world, &v);
  EXPECT_FALSE(v.roverSeen);
  EXPECT_LT(v.blocks().size(), all);
  ExpectEachBlockFoundAsListed();
  for (const autoplay::ViewBlock& b : before.blocks()) {
    bool listed = false;
    for (const autoplay::ViewBlock& now : v.blocks()) listed = listed || now.id == b.id;
    if (!listed) {
      EXPECT_EQ(v.Block(b.id), nullptr) << b.id;
    }
  }
}

}  // namespace
