/*
 * Checks how a mine is filled: which grid points get a block, how each block is turned, which type
 * it draws and what size it ends up with. The tests build a mine, call Generate() and inspect the
 * children of a holder. A grid is given as minimum, maximum and step, and both axes share the same
 * values, so n values per axis give n x n blocks. Two tests also save, to tie the result to the
 * stored text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "mine_scene.h"

using game::ResourceType;

namespace {

// Seeded, so the random turns are the same in every run.
class MineGeneratorTest : public ::testing::Test {
 protected:
  MineGeneratorTest() {
    world.SetPrefs(&store);
    world.AddSystem<eng::PhysicsWorld>(world);
    world.random().Seed(11);
  }
  eng::World world;
  eng::MemoryPrefStore store;
};

float YawOf(const eng::SceneObject* o) { return o->localEulerAngles().y; }

}  // namespace

TEST_F(MineGeneratorTest, GridFromZeroToTenByTwoAndAHalfHas25BlocksColumnByColumn) {
  auto mine = test_mine::BuildMine(world, 1, {0, 10, 2.5f});
  mine.generator->Generate();
  eng::SceneObject* holder = mine.holders[0];
  ASSERT_EQ(holder->childCount(), 25);
  for (int i = 0; i < 25; ++i) {
    const eng::SceneObject* block = holder->GetChild(i);
    // The z axis runs fastest. Block 7: 7 / 5 = 1 and 7 % 5 = 2 give (2.5, 0, 5).
    EXPECT_EQ(block->localPosition(), eng::vec3(2.5f * (i / 5), 0, 2.5f * (i % 5))) << i;
    const float yaw = YawOf(block);
    const float quarter = std::round(yaw / 90) * 90;
    EXPECT_NEAR(yaw, quarter, 1e-3f) << i;
  }
}

TEST_F(MineGeneratorTest, BlocksFaceTheHolderAndTakeEveryQuarterTurn) {
  auto mine = test_mine::BuildMine(world, 2, {0, 9, 1});
  mine.generator->Generate();
  eng::SceneObject* holder = mine.holders[1];  // turned 30 degrees
  ASSERT_EQ(holder->childCount(), 100);
  int seen[4] = {};
  for (const auto& block : holder->children()) {
    const float yaw = YawOf(block.get());
    // Numbers the quarter turn, 0 to 3. The angle is local, so the holder's 30 degrees do not
    // enter.
    const int q = static_cast<int>(std::lround(yaw / 90)) % 4;
    EXPECT_NEAR(yaw, q * 90.0f, 1e-3f);
    ++seen[q];
    EXPECT_NEAR(block->localEulerAngles().x, 0, 1e-3f);
    // Local (x, 0, z) in the holder's frame.
    const eng::vec3 expected = holder->TransformPoint(block->localPosition());
    EXPECT_NEAR(glm::distance(block->position(), expected), 0, 1e-4f);
  }
  // An even draw gives about 25 of 100 for each turn; 10 is a loose lower bound.
  for (int q = 0; q < 4; ++q) EXPECT_GT(seen[q], 10) << q;
}

TEST_F(MineGeneratorTest, ChancesDecideTheTypes) {
  struct Case {
    int coal, iron;
    int expectStone, expectCoal, expectIron;  // -1: some
  };
  // A grid from 0 to 6 has 7 x 7 = 49 blocks. With both chances at 100 all are coal, so coal takes
  // precedence over iron.
  const Case cases[] = {{0, 0, 49, 0, 0}, {100, 0, 0, 49, 0}, {0, 100, 0, 0, 49}, {100, 100, 0, 49, 0}, {30, 35, -1, -1, -1}};
  for (const Case& c : cases) {
    eng::World w;
    eng::MemoryPrefStore s;
    w.SetPrefs(&s);
    w.AddSystem<eng::PhysicsWorld>(w);
    auto mine = test_mine::BuildMine(w, 1, {0, 6, 1, c.coal, c.iron});
    mine.generator->Generate();
    int counts[3] = {};
    for (game::Block* b : test_mine::Blocks(mine.holders[0])) ++counts[static_cast<int>(b->GetBlockType())];
    const int expected[3] = {c.expectStone, c.expectCoal, c.expectIron};
    for (int t = 0; t < 3; ++t) {
      if (expected[t] >= 0)
        EXPECT_EQ(counts[t], expected[t]) << c.coal << "/" << c.iron << " type " << t;
      else
        EXPECT_GT(counts[t], 5) << c.coal << "/" << c.iron << " type " << t;
    }
  }
}

TEST_F(MineGeneratorTest, UnusableGridsGiveNoBlocks) {
  struct Case {
    float min, max, step;
    bool warns;
  };
  const float inf = INFINITY, nan = NAN;
  // A minimum above the maximum is just an empty range and stays silent; a step that is not
  // positive, or a value that is not finite, is reported.
  const Case cases[] = {{5, 4, 1, false}, {0, 3, 0, true}, {0, 3, -1, true}, {0, 3, nan, true},
                        {0, inf, 1, true}, {-inf, 3, 1, true}, {nan, 3, 1, true}};
  for (const Case& c : cases) {
    eng::World w;
    eng::MemoryPrefStore s;
    w.SetPrefs(&s);
    w.AddSystem<eng::PhysicsWorld>(w);
    auto mine = test_mine::BuildMine(w, 1, {c.min, c.max, c.step});
    eng::LogCapture log;
    mine.generator->Generate();
    EXPECT_EQ(mine.holders[0]->childCount(), 0) << c.min << " " << c.max << " " << c.step;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning) > 0, c.warns) << c.min << " " << c.max << " " << c.step;
    mine.data->Save();
    EXPECT_EQ(s.GetString("Mine 0"), R"({"Items":[]})");
  }
}

TEST_F(MineGeneratorTest, AStepTooSmallToAdvanceEndsTheAxis) {
  // Floats near 1e8 are 8 apart, so 1e8 + 1 rounds back to 1e8 and the axis would never reach its
  // end. It stops after one value, giving 1 x 1 = 1 block.
  auto mine = test_mine::BuildMine(world, 1, {1e8f, 2e8f, 1});
  eng::LogCapture log;
  mine.generator->Generate();
  EXPECT_EQ(mine.holders[0]->childCount(), 1);
  EXPECT_TRUE(log.Contains("too small"));
}

TEST_F(MineGeneratorTest, TemplateByTypeFallsBackToStone) {
  auto mine = test_mine::BuildMine(world, 1);
  auto& g = *mine.generator;
  // Addresses are compared because the result must be the generator's own template, not a copy.
  EXPECT_EQ(&g.GetBlockOfType(ResourceType::Coal), &g.coalBlock);
  EXPECT_EQ(&g.GetBlockOfType(ResourceType::Iron), &g.ironBlock);
  for (ResourceType t : {ResourceType::Stone, ResourceType::Battery, ResourceType::Module, static_cast<ResourceType>(42)})
    EXPECT_EQ(&g.GetBlockOfType(t), &g.stoneBlock);
}

// A block keeps the size its template gives it, whatever the holder's scale; generated and
// rebuilt blocks alike.
TEST_F(MineGeneratorTest, BlocksKeepTheirTemplateSizeUnderAScaledHolder) {
  auto mine = test_mine::BuildMine(world, 1, {0, 1, 1});
  for (eng::Template* t : {&mine.generator->stoneBlock, &mine.generator->coalBlock, &mine.generator->ironBlock}) {
    // Copied by value: *t is replaced next, and a builder that reached back to it would call
    // itself.
    eng::Template inner = *t;
    *t = eng::Template(inner.name(), [inner](eng::SceneObject& root) {
      inner.Build(root);
      root.SetLocalScale(eng::vec3(2, 3, 2));
    });
  }
  // Under a holder scaled by 4, a block needs a local scale of (0.5, 0.75, 0.5) to end up at (2,
  // 3, 2).
  mine.holders[0]->SetLocalScale(eng::vec3(4));
  mine.generator->Generate();
  ASSERT_EQ(mine.holders[0]->childCount(), 4);
  for (const auto& block : mine.holders[0]->children()) {
    const eng::vec3 s = block->lossyScale();
    EXPECT_NEAR(s.x, 2, 1e-4f);
    EXPECT_NEAR(s.y, 3, 1e-4f);
    EXPECT_NEAR(s.z, 2, 1e-4f);
  }
  mine.data->Save();
  eng::World w;
  w.SetPrefs(&store);
  w.AddSystem<eng::PhysicsWorld>(w);
  auto again = test_mine::BuildMine(w, 1, {0, 1, 1});
  // The saved records carry no scale, so the second mine needs the same templates and holder scale
  // before Load() builds from them.
  again.generator->stoneBlock = mine.generator->stoneBlock;
  again.generator->coalBlock = mine.generator->coalBlock;
  again.generator->ironBlock = mine.generator->ironBlock;
  again.holders[0]->SetLocalScale(eng::vec3(4));
  again.data->Load();
  ASSERT_EQ(again.holders[0]->childCount(), 4);
  for (const auto& block : again.holders[0]->children()) EXPECT_NEAR(block->lossyScale().y, 3, 1e-4f);
}
