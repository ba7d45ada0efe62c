/*
 * Drives the difficulty manager through a three-step table and an in-memory preference store,
 * checking both the mining times it hands out and what it writes under "MiningDifficulty". The
 * level is an unbounded counter that is stored whole, while the index into the table is derived
 * from it by wrapping. Tests therefore check the level, the index and the store separately. The
 * last test goes through the developer tester component, which sets the level on the same manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "mining/difficulty_tester.h"
#include "mining/mining_difficulty_manager.h"

using game::MiningDifficultyManager;
using game::ResourceType;

namespace {

class MiningDifficultyTest : public ::testing::Test {
 protected:
  MiningDifficultyTest() {
    world.SetPrefs(&store);
    manager = world.CreateObject("Difficulty")->AddComponent<MiningDifficultyManager>();
    // The columns are the coal, iron and stone times, in that order. The nine values all differ,
    // so a wrong row or column shows up as a wrong time.
    manager->miningDifficultyLevels = {{0.5f, 0.7f, 0.6f}, {0.8f, 1.1f, 0.9f}, {1.2f, 1.6f, 1.3f}};
  }
  eng::World world;
  eng::MemoryPrefStore store;
  MiningDifficultyManager* manager = nullptr;
};

}  // namespace

TEST_F(MiningDifficultyTest, LevelsWrapAroundTheTableAndTheStoreKeepsTheWholeLevel) {
  manager->Load();
  EXPECT_EQ(manager->DifficultyLevel(), 0);
  EXPECT_FLOAT_EQ(manager->GetMiningTime(ResourceType::Coal), 0.5f);
  // Five increases from level 0 give index 5 % 3 = 2, the last row. No Save call is needed here,
  // because increasing the level writes the store by itself.
  for (int i = 0; i < 5; ++i) manager->IncreaseDifficultyLevel();
  EXPECT_EQ(store.GetInt("MiningDifficulty", -1), 5);
  EXPECT_EQ(manager->miningDifficultyIndex, 2);
  EXPECT_FLOAT_EQ(manager->GetMiningTime(ResourceType::Iron), 1.6f);
  manager->SetDifficultyLevel(3);  // the first step again
  EXPECT_FLOAT_EQ(manager->GetMiningTime(ResourceType::Coal), 0.5f);
  EXPECT_EQ(store.GetInt("MiningDifficulty", -1), 5) << "setting alone does not save";
  manager->Save();
  EXPECT_EQ(store.GetInt("MiningDifficulty", -1), 3);
}

TEST_F(MiningDifficultyTest, EveryOtherTypeTakesTheStoneTime) {
  manager->SetDifficultyLevel(1);
  const std::pair<ResourceType, float> cases[] = {{ResourceType::Coal, 0.8f},    {ResourceType::Iron, 1.1f},
                                                  {ResourceType::Stone, 0.9f},   {ResourceType::Battery, 0.9f},
                                                  {ResourceType::Module, 0.9f}};
  for (auto [type, time] : cases) EXPECT_FLOAT_EQ(manager->GetMiningTime(type), time) << static_cast<int>(type);
}

TEST_F(MiningDifficultyTest, StoredLevelsAtTheEndsOfTheRangeStillPickAStep) {
  // The remainder operator alone gives -4 % 3 = -1, which is no valid index; wrapped upwards it
  // becomes 2.
  store.SetInt("MiningDifficulty", -4);
  manager->Load();
  EXPECT_EQ(manager->DifficultyLevel(), -4);
  EXPECT_EQ(manager->miningDifficultyIndex, 2);
  EXPECT_FLOAT_EQ(manager->GetMiningTime(ResourceType::Stone), 1.3f);
  // The largest int is the case where adding one would overflow, and the smallest is the most
  // negative input to the wrap. The largest comes last, so the store check after the loop shows
  // that an increase there leaves it in place.
  for (int level : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    store.SetInt("MiningDifficulty", level);
    manager->Load();
    manager->IncreaseDifficultyLevel();
    EXPECT_GE(manager->miningDifficultyIndex, 0);
    EXPECT_LT(manager->miningDifficultyIndex, 3);
  }
  EXPECT_EQ(store.GetInt("MiningDifficulty", 0), std::numeric_limits<int>::max());
}

TEST_F(MiningDifficultyTest, AnUnusableTableFallsBackToOneStepOfOne) {
  // The tables are empty, or hold a zero, a negative or a not-a-number time. In the second, coal
  // 0.5 and stone 0.6 would be usable alone, yet they give 1 too: one bad time discards its
  // neighbours.
  const std::vector<std::vector<game::MiningDifficultyLevel>> tables = {
      {}, {{0.5f, 0, 0.6f}}, {{0.5f, 0.7f, 0.6f}, {-1, 1, 1}}, {{NAN, 1, 1}}};
  for (const auto& table : tables) {
    manager->miningDifficultyLevels = table;
    // A new capture for each table starts the count at zero, so the single warning expected below
    // covers one SetDifficultyLevel call and three lookups.
    eng::LogCapture log;
    manager->SetDifficultyLevel(7);
    for (ResourceType t : {ResourceType::Coal, ResourceType::Iron, ResourceType::Stone})
      EXPECT_FLOAT_EQ(manager->GetMiningTime(t), 1.0f);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  }
  // A table emptied after the level was set is caught when it is next read.
  manager->miningDifficultyLevels = {{2, 2, 2}, {3, 3, 3}};
  manager->SetDifficultyLevel(1);
  // Index 1 was valid for the two rows and now points past the end, so the lookup itself has to
  // check the table.
  manager->miningDifficultyLevels.clear();
  EXPECT_FLOAT_EQ(manager->GetMiningTime(ResourceType::Coal), 1.0f);
}

TEST_F(MiningDifficultyTest, AfterAResetNothingIsSavedUntilTheReload) {
  manager->IncreaseDifficultyLevel();
  ASSERT_TRUE(store.HasKey("MiningDifficulty"));
  manager->ResetProgress();
  EXPECT_FALSE(store.HasKey("MiningDifficulty"));
  // Both ways of writing are tried, the increase that saves by itself and the explicit Save, since
  // either could bring the deleted key back.
  manager->IncreaseDifficultyLevel();
  manager->Save();
  EXPECT_FALSE(store.HasKey("MiningDifficulty"));
}

TEST_F(MiningDifficultyTest, TesterSetsTheLevelAndLogsIt) {
  auto* tester = world.CreateObject("Tester")->AddComponent<game::DifficultyTester>();
  tester->miningDifficultyManager = manager;
  // Level 5 lies beyond the three rows and must still be reported whole, not as its wrapped index
  // 2. The upgrade level just appears in the log text.
  tester->miningDifficultyLevel = 5;
  tester->miningLevel = 2;
  eng::LogCapture log;
  tester->SetUpTest();
  EXPECT_EQ(manager->DifficultyLevel(), 5);
  EXPECT_TRUE(log.Contains("Difficulty test:\nMining difficulty: 5, Upgrade level: 2"));
}
