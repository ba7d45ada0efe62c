// The pooled break-apart visuals of mined blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "mining/block_pooling.h"
#include "mining/destructible_block.h"
#include "mining/mine_pooling_manager.h"

using namespace eng;
using game::BlockPooling;
using game::MinePoolingManager;
using game::ResourceType;

namespace {

constexpr float kDt = 0.02f;

// A visual of four pieces in a row, at a scale of 1 (the game's pieces are modelled at 1).
Template Visual(const std::string& name) {
  return Template(name, [](SceneObject& root) {
    auto* blast = root.AddComponent<game::DestructibleBlock>();
    blast->explosionForce = 2;
    blast->explosionRadius = 2;
    blast->upwardsForce = 0.5f;
    blast->torque = 90;
    blast->scaleDownTime = 0.5f;
    blast->groundDepth = 1;
    root.AddComponent<BlockPooling>()->defaultScale = 1;
    for (int i = 0; i < 4; ++i) {
      SceneObject* piece = root.world().CreateObject("Piece " + std::to_string(i), &root);
      piece->SetLocalPosition({0.3f * i - 0.45f, 0.2f, 0});
      piece->SetLocalEulerAngles({0, 10.0f * i, 0});
    }
  });
}

class MinePoolingTest : public ::testing::Test {
 protected:
  MinePoolingTest() {
    world.AddSystem<TweenSystem>(world);
  }

  MinePoolingManager* Pools(int stone, int coal, int iron) {
    world.BeginBuild();
    SceneObject* o = world.CreateObject("Pools");
    o->SetPosition({0, -20, 0});
    auto* pools = o->AddComponent<MinePoolingManager>();
    pools->stoneBlockTemplate = Visual("Stone Debris");
    pools->stoneBlockCount = stone;
    pools->coalBlockTemplate = Visual("Coal Debris");
    pools->coalBlockCount = coal;
    pools->ironBlockTemplate = Visual("Iron Debris");
    pools->ironBlockCount = iron;
    world.EndBuild();
    return pools;
  }

  World world;
};

}  // namespace

TEST_F(MinePoolingTest, ThePoolsAreFilledWithSwitchedOffCopiesUnderTheManager) {
  MinePoolingManager* pools = Pools(2, 3, 0);
  ASSERT_EQ(MinePoolingManager::instance, pools);
  EXPECT_EQ(pools->stoneBlockPool.size(), 2u);
  EXPECT_EQ(pools->coalBlockPool.size(), 3u);
  EXPECT_TRUE(pools->ironBlockPool.empty());
  for (const auto& visual : pools->coalBlockPool) {
    EXPECT_FALSE(visual->activeSelf());
    EXPECT_EQ(visual->parent(), pools->gameObject());
    EXPECT_EQ(visual->name, "Coal Debris");
  }
}

// Three visuals asked for four plays: 0, 1, 2, then 0 again, restarted at the new place.
TEST_F(MinePoolingTest, APlayTakesTheFirstIdleVisualOrElseTheFirstOne) {
  MinePoolingManager* pools = Pools(0, 0, 3);
  const vec3 places[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  for (const vec3& p : places) pools->MinedBlockPooling(ResourceType::Iron, p);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pools->ironBlockPool[i]->activeSelf()) << i;
  EXPECT_EQ(pools->ironBlockPool[0]->position(), places[3]);
  EXPECT_EQ(pools->ironBlockPool[1]->position(), places[1]);
  EXPECT_EQ(pools->ironBlockPool[2]->position(), places[2]);
}

TEST_F(MinePoolingTest, EachTypePlaysFromItsOwnPoolAndBatteriesAndModulesPlayNothing) {
  MinePoolingManager* pools = Pools(1, 1, 1);
  struct Case {
    ResourceType type;
    std::vector<eng::Ref<SceneObject>>* pool;
  } cases[] = {{ResourceType::Stone, &pools->stoneBlockPool}, {ResourceType::Coal, &pools->coalBlockPool},
               {ResourceType::Iron, &pools->ironBlockPool}, {ResourceType::Battery, nullptr}, {ResourceType::Module, nullptr}};
  for (const Case& c : cases) {
    pools->MinedBlockPooling(c.type, {5, 0, 5});
    int on = 0;
    for (auto* pool : {&pools->stoneBlockPool, &pools->coalBlockPool, &pools->ironBlockPool}) on += (*pool)[0]->activeSelf();
    if (c.pool) {
      EXPECT_TRUE((*c.pool)[0]->activeSelf()) << ResourceTypeName(c.type);
    }
    EXPECT_EQ(on, c.pool ? 1 : 0) << ResourceTypeName(c.type);
    for (auto* pool : {&pools->stoneBlockPool, &pools->coalBlockPool, &pools->ironBlockPool}) (*pool)[0]->SetActive(false);
  }
}

// The pieces fly out, spin and shrink, the visual goes off after its reset time of real time,
// and its next play starts from the placement recorded at its first use.
TEST_F(MinePoolingTest, APlayBlowsThePiecesOutAndTheNextStartsFromTheRecordedPlacement) {
  MinePoolingManager* pools = Pools(1, 0, 0);
  SceneObject* visual = pools->stoneBlockPool[0].get();
  std::vector<vec3> placed;
  for (const auto& piece : visual->children()) placed.push_back(piece->localPosition());

  pools->MinedBlockPooling(ResourceType::Stone, {0, 5, 0});
  world.Frame(kDt);  // the break-apart waits a frame
  world.SetTimeScale(0.5f);
  world.RunFrames(20, kDt);
  SceneObject* piece = visual->GetChild(0);
  EXPECT_GT(glm::distance(piece->localPosition(), placed[0]), 0.05f);
  EXPECT_LT(piece->localScale().x, 0.9f);
  EXPECT_TRUE(visual->activeSelf());
  for (const auto& p : visual->children()) {
    // Outwards from the centre, never below the ground under the visual.
    EXPECT_GT(std::abs(p->localPosition().x), std::abs(placed[p->GetSiblingIndex()].x)) << p->name;
    EXPECT_GE(p->position().y, 5 - 1 - 1e-4f) << p->name;
  }
  world.RunFrames(80, kDt);  // 2 s of real time since the play
  EXPECT_FALSE(visual->activeSelf());

  pools->MinedBlockPooling(ResourceType::Stone, {0, 5, 0});
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SceneObject* p = visual->GetChild(static_cast<int>(i));
    EXPECT_NEAR(glm::distance(p->localPosition(), placed[i]), 0, 1e-5f) << i;
    EXPECT_NEAR(p->localEulerAngles().y, 10.0f * i, 1e-3f) << i;
    EXPECT_EQ(p->localScale(), vec3(1)) << i;
  }
}

// A visual taken again mid-play is put back at once, and neither the flight nor the shrink of the
// earlier play goes on moving it.
TEST_F(MinePoolingTest, AVisualRestartedWhilePlayingShrinksOnlyFromItsNewPlay) {
  MinePoolingManager* pools = Pools(0, 1, 0);
  SceneObject* visual = pools->coalBlockPool[0].get();
  pools->MinedBlockPooling(ResourceType::Coal, {0, 5, 0});
  world.RunFrames(15, kDt);
  pools->MinedBlockPooling(ResourceType::Coal, {3, 5, 0});
  SceneObject* piece = visual->GetChild(1);
  const vec3 placed = piece->localPosition();
  EXPECT_EQ(piece->localScale(), vec3(1));
  world.Frame(kDt);  // the new break-apart begins in the next frame
  EXPECT_GT(piece->localScale().x, 0.95f);
  EXPECT_EQ(piece->localPosition(), placed);
}

TEST_F(MinePoolingTest, AnEmptyPoolShowsNothingAndSaysSoOnce) {
  LogCapture capture;
  MinePoolingManager* pools = Pools(0, -2, 0);
  EXPECT_TRUE(pools->coalBlockPool.empty());
  pools->MinedBlockPooling(ResourceType::Coal, {0, 0, 0});
  pools->MinedBlockPooling(ResourceType::Coal, {0, 0, 0});
  world.Frame(kDt);
  EXPECT_EQ(capture.CountContaining("pool is empty"), 1);
}
