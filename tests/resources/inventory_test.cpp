/*
 * Holds the rover's inventory to its bookkeeping: the amounts, the counter texts and the items in
 * the piles. A test writes saved numbers into the scene's store, calls Load and then gives, adds,
 * removes or resets. Coal, iron and battery have an amount beside their pile, and the two can
 * differ for a while. Modules have only the pile, so their count follows it directly.
 */
#include <gtest/gtest.h>

#include "resource_scene.h"

using game::ResourceType;

namespace {

class InventoryTest : public ::testing::Test {
 protected:
  test_resources::Scene scene{3};  // piles of 3 x 2 x 2 = 12
  game::Inventory& inv = *scene.inventory;
};

}  // namespace

TEST_F(InventoryTest, StoneHasNoCounterAndNoPile) {
  EXPECT_EQ(inv.GetCount(ResourceType::Stone), 0);
  // A type without a pile yields null, so a caller has to check before using the result.
  EXPECT_EQ(inv.GetStock(ResourceType::Stone), nullptr);
  EXPECT_EQ(inv.GetStock(ResourceType::Coal), inv.coalStock.get());
  EXPECT_EQ(inv.GetStock(ResourceType::Module), inv.moduleStock.get());
}

TEST_F(InventoryTest, StartHidesEveryCounterAndTheCrystals) {
  // The counters are hidden by the time the first frame has run, so the check has to wait for it.
  scene.world.Frame(0.02f);
  for (ResourceType t : {ResourceType::Coal, ResourceType::Iron, ResourceType::Battery}) EXPECT_FALSE(scene.CounterShown(t));
  EXPECT_FALSE(scene.ui->crystalsUI->activeSelf());
  inv.ToggleResourceUI(true);
  for (ResourceType t : {ResourceType::Coal, ResourceType::Iron, ResourceType::Battery}) EXPECT_TRUE(scene.CounterShown(t));
  EXPECT_TRUE(scene.ui->crystalsUI->activeSelf());
}

TEST_F(InventoryTest, LoadFillsThePilesAndTheCountersFollowTheItemsThatFit) {
  scene.store.SetInt("Coal", 7);
  scene.store.SetInt("Iron", 50);  // more than the pile holds
  // A negative saved number loads as 0.
  scene.store.SetInt("Battery", -3);
  scene.store.SetInt("Module", 2);
  inv.Load();
  EXPECT_EQ(scene.Pile(ResourceType::Coal).GetCount(), 7);
  EXPECT_EQ(inv.coalAmount, 7);
  EXPECT_EQ(scene.CounterText(ResourceType::Coal), "7");
  EXPECT_EQ(scene.Pile(ResourceType::Iron).GetCount(), 12);
  EXPECT_EQ(inv.ironAmount, 12);
  EXPECT_EQ(inv.batteryAmount, 0);
  EXPECT_EQ(inv.GetCount(ResourceType::Module), 2);
  int items = 0;
  scene.world.ForEachObject([&](eng::SceneObject& o) { items += o.GetComponent<game::ResourceStored>() != nullptr; });
  // Counts the item objects in the whole world, 21 in all. The 38 iron items that did not fit must
  // not exist anywhere, not even outside the pile.
  EXPECT_EQ(items, 7 + 12 + 2);
}

TEST_F(InventoryTest, AGiftLowersTheCounterAtOnceAndSendsTheTopItems) {
  scene.store.SetInt("Coal", 8);
  inv.Load();
  game::Stock& coal = scene.Pile(ResourceType::Coal);
  std::vector<eng::SceneObject*> top;
  // Indexes 7 down to 3 are the top five of eight. They are collected before the gift because it
  // takes them out of stockList.
  for (int i = 7; i >= 3; --i) top.push_back(coal.stockList[static_cast<std::size_t>(i)].resource.get());
  eng::SceneObject* shop = scene.world.CreateObject("Shop");
  inv.GiveResourceTo(shop, ResourceType::Coal, 5);
  EXPECT_EQ(inv.coalAmount, 3);
  EXPECT_EQ(scene.CounterText(ResourceType::Coal), "3");
  EXPECT_EQ(coal.GetCount(), 3);
  // No frame has run since the gift, so the items must have left the stock during the call itself.
  for (auto* item : top) EXPECT_FALSE(item->GetComponent<game::TransitionResource>()->isInStock);
}

TEST_F(InventoryTest, GivingModulesTouchesNoCounter) {
  scene.store.SetInt("Module", 3);
  inv.Load();
  inv.GiveResourceTo(scene.world.CreateObject("Pad"), ResourceType::Module, 1);
  EXPECT_EQ(inv.GetCount(ResourceType::Module), 2);
  // Nothing tells the inventory about this removal. The count is still right because it comes from
  // the pile.
  scene.Pile(ResourceType::Module).Remove();  // the rocket takes one straight from the pile
  EXPECT_EQ(inv.GetCount(ResourceType::Module), 1);
}

TEST_F(InventoryTest, ResetClearsCountersAndWalletButNotThePiles) {
  scene.store.SetInt("Coal", 4);
  scene.store.SetInt("Module", 3);
  inv.Load();
  scene.money->ChangeMoney(250);
  inv.ResetProgress();
  EXPECT_EQ(scene.money->Money(), 0);
  // The wallet's zero is in the store before Save is called. The default of -1 tells a written 0
  // from a missing entry.
  EXPECT_EQ(scene.store.GetInt("Money", -1), 0);
  inv.Save();
  EXPECT_EQ(scene.store.GetInt("Coal", -1), 0);
  EXPECT_EQ(scene.store.GetInt("Iron", -1), 0);
  EXPECT_EQ(scene.store.GetInt("Battery", -1), 0);
  // Save writes the cleared amounts for the other types, but for modules the number still in the
  // pile.
  EXPECT_EQ(scene.store.GetInt("Module", -1), 3);
}

TEST_F(InventoryTest, AFullPilesCounterReadsMaxAndTheNumberOnceThereIsRoom) {
  // Filled item by item, the counter says MAX with the item that fills the pile of 12.
  scene.store.SetInt("Coal", 11);
  inv.Load();
  EXPECT_EQ(scene.CounterText(ResourceType::Coal), "11");
  // Raises only the amount, to 12, which equals the capacity. The pile still holds 11, and so the
  // refresh below goes back to 11.
  inv.AddCoal(1);
  EXPECT_EQ(scene.CounterText(ResourceType::Coal), "MAX");
  inv.RefreshInventoryUI();
  EXPECT_EQ(scene.CounterText(ResourceType::Coal), "11");
  // This puts in a real twelfth item, and the counter follows without a refresh.
  scene.Pile(ResourceType::Coal).Populate(1);
  EXPECT_EQ(scene.CounterText(ResourceType::Coal), "MAX");
  inv.GiveResourceTo(scene.world.CreateObject("Shop"), ResourceType::Coal, 1);
  EXPECT_EQ(scene.CounterText(ResourceType::Coal), "11");
  EXPECT_EQ(scene.CounterText(ResourceType::Iron), "0");
}

TEST(InventoryLoadTest, TheLoadedCountOrMaxForAFullPile) {
  const struct {
    int saved;
    const char* shown;
  } cases[] = {{0, "0"}, {11, "11"}, {12, "MAX"}, {40, "MAX"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    // A new scene for each case, so that no items from the last load take up room.
    test_resources::Scene scene{3};
    scene.store.SetInt("Coal", c.saved);
    scene.inventory->Load();
    // The text has to survive a refresh as well, which sets it again from the pile.
    scene.inventory->RefreshInventoryUI();
    EXPECT_EQ(scene.CounterText(ResourceType::Coal), c.shown);
  }
}

TEST_F(InventoryTest, RefreshMakesTheCountersEqualThePiles) {
  scene.store.SetInt("Iron", 5);
  inv.Load();
  inv.AddIron(2);  // one ahead of the pile, as an arriving item makes it
  EXPECT_EQ(scene.CounterText(ResourceType::Iron), "7");
  inv.RefreshInventoryUI();
  EXPECT_EQ(inv.ironAmount, 5);
  EXPECT_EQ(scene.CounterText(ResourceType::Iron), "5");
}
