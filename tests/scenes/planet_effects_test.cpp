// The planet's small effects: the break-apart of a block whose last part is mined, the drone's
// patrol in front of the rover and the crystals flying to the money counter.
#include <gtest/gtest.h>

#include <algorithm>

#include "buildings/building_spot.h"
#include "core/ui_manager.h"
#include "engine/render_data.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "mining/block.h"
#include "mining/block_part.h"
#include "mining/mine_pooling_manager.h"
#include "scenes/planet_world.h"

namespace {

// Plays the planet's effects frame by frame and compares where their objects end up with the
// things they belong to. The fixture loads the planet and runs one frame, so that mine, pools and
// drone exist before a test looks for them. Tests then start an effect through the game's own
// entry points, such as mining a part, scoring or a spot's built event, and run enough frames for
// it to play out.
constexpr float kDt = 0.02f;

struct PlanetEffectsTest : ::testing::Test, planettest::PlanetWorld {
  void SetUp() override {
    LoadPlanet();
    world.Frame(kDt);  // the progress load lays out the mine
  }
  // Adds up the active flags, each worth 0 or 1, over the stone, coal and iron pools, so a visual
  // taken from the wrong pool is still counted.
  int PlayingVisuals() const {
    int n = 0;
    for (auto* pool : {&pools()->stoneBlockPool, &pools()->coalBlockPool, &pools()->ironBlockPool})
      for (const auto& visual : *pool) n += visual->activeSelf();
    return n;
  }
  static game::MinePoolingManager* pools() { return game::MinePoolingManager::instance; }
};

}  // namespace

TEST_F(PlanetEffectsTest, ABlockBreaksApartWhereItsLastPartWasMinedAndOnlyThen) {
  ASSERT_TRUE(pools());
  EXPECT_EQ(PlayingVisuals(), 0);
  eng::SceneObject* block = world.FindWithTag("Mine")->FindChild("Holder 0")->GetChild(0);
  ASSERT_EQ(block->childCount(), 4);
  const game::ResourceType type = block->GetComponent<game::Block>()->GetBlockType();
  for (int i = 0; i < 4; ++i) {
    eng::SceneObject* part = block->GetChild(i);
    part->GetComponent<game::BlockPart>()->StartMining();
    // Mining gets at most 300 frames, 6 seconds, and the loop ends as soon as the part switches
    // off; the assertion after it catches one that never does.
    for (int f = 0; f < 300 && part->activeSelf(); ++f) world.Frame(kDt);
    ASSERT_FALSE(part->activeSelf()) << "part " << i;
    if (i < 3) {
      EXPECT_EQ(PlayingVisuals(), 0) << "part " << i;
      continue;
    }
    ASSERT_EQ(PlayingVisuals(), 1);
    // The visual must come from the pool of the block's own type; anything but iron or coal falls
    // to stone. Its first entry is expected because nothing was playing before.
    auto& pool = type == game::ResourceType::Iron   ? pools()->ironBlockPool
                 : type == game::ResourceType::Coal ? pools()->coalBlockPool
                                                    : pools()->stoneBlockPool;
    EXPECT_TRUE(pool[0]->activeSelf());
    EXPECT_NEAR(glm::distance(pool[0]->position(), part->position()), 0, 1e-4f);
  }
  // Two seconds are enough for the visual to finish and return to the pool.
  world.RunFrames(100, kDt);
  EXPECT_EQ(PlayingVisuals(), 0) << "the visual switches itself off";
}

TEST_F(PlanetEffectsTest, TheDronePatrolsInFrontOfTheRoversStart) {
  eng::SceneObject* drone = world.Find("Drone");
  ASSERT_TRUE(drone);
  const eng::vec3 rover = world.FindWithTag("Player")->position();
  const eng::vec3 start = drone->position();
  float farthest = 0;
  // Four seconds of patrol; the largest distance from the start is kept because the drone may be
  // on its way back when the loop ends.
  for (int f = 0; f < 200; ++f) {
    world.Frame(kDt);
    farthest = std::max(farthest, glm::distance(drone->position(), start));
  }
  EXPECT_GT(farthest, 2.0f);
  // The route is measured against the rover's place before the patrol, 4 units ahead along z.
  EXPECT_NEAR(world.Find("Drone Route")->position().z, rover.z + 4, 1e-4f);
  EXPECT_NEAR(world.Find("Drone Shadow")->position().x, drone->position().x, 1e-4f);
}

TEST_F(PlanetEffectsTest, ACollectedCrystalSendsItsCrystalsToTheMoneyCounter) {
  game::UIManager::instance->Score();
  world.Frame(kDt);
  eng::SceneObject* popUp = world.Find("Score Pop Up");
  ASSERT_TRUE(popUp);
  eng::SceneObject* crystals = popUp->FindChild("Crystals");
  ASSERT_TRUE(crystals);
  ASSERT_EQ(crystals->childCount(), 5);
  world.RunFrames(70, kDt);  // 1.4 s: the last one leaves at 0.49 s and flies about 0.2 s
  const eng::vec2 icon = crystals->GetChild(0)->GetComponent<eng::RectTransform>()->anchoredPosition;
  // All five must share exactly one anchored position, which shows that the last has landed too.
  for (const auto& c : crystals->children()) EXPECT_EQ(c->GetComponent<eng::RectTransform>()->anchoredPosition, icon);
  const eng::SceneObject* counterIcon = game::UIManager::instance->crystalsUI->FindChild("Icon");
  ASSERT_TRUE(counterIcon);
  // Anchored positions depend on the parent, so the crystal and the counter's icon are compared by
  // their screen rectangles instead, to within half a unit.
  const auto landed = crystals->GetChild(0)->GetComponent<eng::RectTransform>()->screenRect();
  const auto target = counterIcon->GetComponent<eng::RectTransform>()->screenRect();
  EXPECT_NEAR(glm::distance(landed.center(), target.center()), 0, 0.5f);
}

TEST_F(PlanetEffectsTest, ABurstOfSparklesSnapsToEachBuildingSpotAsItsBuildingRises) {
  eng::SceneObject* sparkles = world.Find("Build Sparkles");
  ASSERT_TRUE(sparkles);
  auto* burst = sparkles->GetComponentInChildren<eng::ParticleSystem>();
  ASSERT_TRUE(burst);
  std::vector<game::BuildingSpot*> spots;
  world.ForEachObject([&](eng::SceneObject& o) {
    if (auto* s = o.GetComponent<game::BuildingSpot>()) spots.push_back(s);
  });
  ASSERT_GE(spots.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // Raising the event directly stands in for paying for the building. One emitter serves all
    // spots, so its play count goes 1, 2 while it moves from the first spot to the second.
    spots[i]->builtEvent.Invoke();
    world.Frame(kDt);
    EXPECT_EQ(burst->playCount(), static_cast<long long>(i + 1));
    EXPECT_NEAR(glm::distance(sparkles->position(), spots[i]->gameObject()->position()), 0, 1e-4f);
  }
}
