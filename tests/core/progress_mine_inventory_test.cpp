/*
 * Runs save and load cycles: a test changes the mine, the piles, the money or the difficulty,
 * triggers a save or a reset, and then checks the store or a reloaded scene. The store is a
 * fixture member and outlives the scene, so progress reaches the next load through it. Managers
 * are reached through static instance pointers, which the tests read again after a reload. Mine
 * states are compared as Layout() snapshots, taken by value before the reload replaces the
 * objects.
 */
#include <gtest/gtest.h>

#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "core/save_load_manager.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "mining/mine_scene.h"
#include "mining/mining_difficulty_manager.h"
#include "resources/resource_scene.h"

using game::MineData;
using game::ResourceType;

namespace {

// The progress load and save of the rover's resources, the mine and the difficulty, across
// real scene reloads over one store.
class ProgressOfMineAndInventoryTest : public ::testing::Test {
 protected:
  // The store is attached before the first load, since the managers built there load from it. The
  // scene lambda captures nothing: it runs again on each load and makes what it needs in the world
  // it is given.
  ProgressOfMineAndInventoryTest() {
    world.SetPrefs(&store);
    world.AddSystem<eng::PhysicsWorld>(world);
    world.AddSystem<eng::TweenSystem>(world);
    world.AddScene({"Planet", [](eng::World& w) {
                      eng::SceneObject* managers = w.CreateObject("Managers");
                      managers->AddComponent<game::ProgressManager>();
                      managers->AddComponent<game::SaveLoadManager>();
                      managers->AddComponent<game::MoneyManager>();
                      managers->AddComponent<game::UIManager>();
                      managers->AddComponent<game::MiningDifficultyManager>()->miningDifficultyLevels = {
                          {0.5f, 0.7f, 0.6f}, {0.8f, 1.1f, 0.9f}, {1.2f, 1.6f, 1.3f}, {1.6f, 2.2f, 1.8f}};
                      eng::SceneObject* rover = w.CreateObject("Rover");
                      rover->tag = "Player";
                      auto* inventory = rover->AddComponent<game::Inventory>();
                      test_resources::PileSettings s;
                      s.isInventory = true;
                      s.item = test_resources::ItemTemplate(ResourceType::Coal);
                      inventory->coalStock = test_resources::AddPile(w, rover, "Coal Pile", s);
                      s.type = ResourceType::Module;
                      s.item = test_resources::ItemTemplate(ResourceType::Module);
                      inventory->moduleStock = test_resources::AddPile(w, rover, "Module Pile", s);
                      test_mine::BuildMine(w, 2);
                    }});
    world.LoadSceneNow(0);
    world.Frame(0.02f);
  }
  void Reload() {
    world.LoadSceneNow(0);
    world.Frame(0.02f);
  }
  // Index h of the result is the h-th child of Mine, read from the live blocks rather than from
  // the store, so a test can hold the two against each other.
  std::vector<std::vector<game::BlockData>> Layout() const {
    std::vector<std::vector<game::BlockData>> out;
    for (const auto& h : world.Find("Mine")->children()) out.push_back(MineData::HolderRecords(*h));
    return out;
  }
  // The size asserts guard the indexing below. A failed ASSERT leaves this helper but not the
  // calling test, which goes on to its later checks. Positions get a tolerance of 1e-4, as they
  // may have passed through JSON text.
  static void ExpectSameTypesAndParts(const std::vector<std::vector<game::BlockData>>& a,
                                      const std::vector<std::vector<game::BlockData>>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t h = 0; h < a.size(); ++h) {
      ASSERT_EQ(a[h].size(), b[h].size());
      for (std::size_t i = 0; i < a[h].size(); ++i) {
        EXPECT_EQ(a[h][i].type, b[h][i].type);
        EXPECT_EQ(a[h][i].activeBlocks, b[h][i].activeBlocks);
        EXPECT_NEAR(glm::distance(a[h][i].position, b[h][i].position), 0, 1e-4f);
      }
    }
  }

  eng::World world;
  eng::MemoryPrefStore store;
};

}  // namespace

TEST_F(ProgressOfMineAndInventoryTest, ALeaveSaveStoresEverythingAndTheNextLoadRebuildsIt) {
  ASSERT_EQ(world.Find("Holder 0")->childCount(), 9);
  // One part is switched off so that the comparison after the reload also covers a partly mined
  // block.
  world.Find("Holder 1")->GetChild(2)->GetChild(0)->SetActive(false);
  game::Inventory::instance->GetStock(ResourceType::Coal)->Populate(3);
  game::Inventory::instance->GetStock(ResourceType::Module)->Populate(2);
  // Four levels are configured, so 6 lies past the end of the list. It is stored as 6, while the
  // index expected after the reload is 2, which equals 6 modulo 4.
  game::MiningDifficultyManager::instnace->SetDifficultyLevel(6);
  const auto layout = Layout();
  world.NotifyQuit();
  // The -1 default tells a missing key from a stored 0.
  EXPECT_EQ(store.GetInt("Coal", -1), 3);
  EXPECT_EQ(store.GetInt("Module", -1), 2);
  EXPECT_EQ(store.GetInt("MiningDifficulty", -1), 6);
  EXPECT_TRUE(store.HasKey("MineSaved"));

  Reload();
  ExpectSameTypesAndParts(Layout(), layout);
  EXPECT_EQ(game::Inventory::instance->coalAmount, 3);
  EXPECT_EQ(game::Inventory::instance->GetCount(ResourceType::Module), 2);
  EXPECT_EQ(game::MiningDifficultyManager::instnace->miningDifficultyIndex, 2);
}

// A crystal pays while a part is mined: what the store holds is one moment of play, never the new
// money with the mine of before (whose part could be mined and paid again).
TEST_F(ProgressOfMineAndInventoryTest, AMoneyChangeIsStoredWithTheProgressOfTheSameMoment) {
  world.Find("Holder 1")->GetChild(2)->GetChild(0)->SetActive(false);
  game::Inventory::instance->GetStock(ResourceType::Coal)->Populate(2);
  // No quit or focus loss follows: the money change by itself has to write the coal count and the
  // mine along with the balance.
  game::MoneyManager::instance->ChangeMoney(1);
  EXPECT_EQ(store.GetInt("Money"), 1);
  EXPECT_EQ(store.GetInt("Coal"), 2);
  const auto layout = Layout();
  EXPECT_EQ(store.GetString("Mine 1"), eng::JsonHelper::ToJson(layout[1]));

  // A save that failed since the last change: the next save stores the balance of its moment.
  eng::LogCapture log;
  store.SetFailWrites(true);
  // The balance in play becomes 1 + 5 = 6, but the failed write leaves 1 in the store until Save()
  // succeeds.
  game::MoneyManager::instance->ChangeMoney(5);
  store.SetFailWrites(false);
  EXPECT_EQ(store.GetInt("Money"), 1);
  EXPECT_TRUE(game::ProgressManager::instance->Save());
  EXPECT_EQ(store.GetInt("Money"), 6);
}

TEST_F(ProgressOfMineAndInventoryTest, ACorruptedLayoutLoadsTheRestOfTheMineAndTheRestOfTheProgress) {
  game::MiningDifficultyManager::instnace->SetDifficultyLevel(3);
  world.NotifyQuit();
  const auto layout = Layout();
  // Cut off in the middle of a position, so parsing fails. It comes after the quit, whose save
  // would otherwise overwrite it, and before the reload that reads it.
  store.SetString("Mine 0", "{\"Items\":[{\"type\":2,\"position\":{\"x\":");
  eng::LogCapture log;
  Reload();
  EXPECT_TRUE(log.Contains("saved layout of holder 0 is unreadable; generating a new one"));
  const auto rebuilt = Layout();
  EXPECT_EQ(rebuilt[0].size(), 9u);
  // Holder 0 was generated anew, so its block count is checked alone; the braces wrap holder 1 as
  // a one-holder layout for the comparison.
  ExpectSameTypesAndParts({rebuilt[1]}, {layout[1]});
  EXPECT_EQ(game::MiningDifficultyManager::instnace->DifficultyLevel(), 3);
}

TEST_F(ProgressOfMineAndInventoryTest, TheMoveToTheNextLevelClearsTheMineAndTheWalletButKeepsModules) {
  game::MoneyManager::instance->ChangeMoney(40);
  game::Inventory::instance->GetStock(ResourceType::Coal)->Populate(4);
  game::Inventory::instance->GetStock(ResourceType::Module)->Populate(1);
  // Saving first puts the mine keys into the store, so their absence below means that NextLevel()
  // removed them.
  world.NotifyQuit();
  game::ProgressManager::instance->NextLevel();
  EXPECT_FALSE(store.HasKey("MineSaved"));
  EXPECT_FALSE(store.HasKey("Mine 0"));
  EXPECT_EQ(store.GetInt("Money", -1), 0);
  EXPECT_EQ(store.GetInt("Coal", -1), 0);
  EXPECT_EQ(store.GetInt("Module", -1), 1);
  world.Frame(0.02f);  // the reload
  world.Frame(0.02f);
  EXPECT_EQ(world.Find("Holder 0")->childCount(), 9);
  EXPECT_EQ(game::Inventory::instance->coalAmount, 0);
  EXPECT_EQ(game::Inventory::instance->GetCount(ResourceType::Module), 1);
}

TEST_F(ProgressOfMineAndInventoryTest, AFullResetAlsoResetsTheDifficulty) {
  game::MiningDifficultyManager::instnace->IncreaseDifficultyLevel();
  game::ProgressManager::instance->ResetLevelCompletely();
  EXPECT_FALSE(store.HasKey("MiningDifficulty"));
  EXPECT_FALSE(store.HasKey("MineSaved"));
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_EQ(game::MiningDifficultyManager::instnace->DifficultyLevel(), 0);
}

TEST_F(ProgressOfMineAndInventoryTest, AFocusLossThenAQuitSavesWhatChangedInBetween) {
  world.NotifyFocus(false);
  EXPECT_EQ(store.GetInt("Coal", -1), 0);
  EXPECT_EQ(store.GetInt("MiningDifficulty", -1), 0);
  // Play goes on behind the lost focus (or with time frozen, where no automatic save runs).
  world.Frame(0.02f);
  game::Inventory::instance->GetStock(ResourceType::Coal)->Populate(5);
  game::MiningDifficultyManager::instnace->SetDifficultyLevel(2);
  world.Frame(0.02f);
  // The quit has to save again even though the focus loss saved before; otherwise the store would
  // keep 0 coal and level 0.
  world.NotifyQuit();
  EXPECT_EQ(store.GetInt("Coal", -1), 5);
  EXPECT_EQ(store.GetInt("MiningDifficulty", -1), 2);
}
