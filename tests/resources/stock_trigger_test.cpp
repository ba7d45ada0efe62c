/*
 * Checks the trigger that moves items between the rover and a building's pile, and the display of
 * a pile's count. The fixture builds a generator with an empty coal pile and a rover carrying 12
 * coal; a driver component then calls the timed transfers once per physics step. Those calls
 * advance a timer kept in the trigger, and an item can move when it reaches the cooldown.
 * GiveToPlayer and GetFromPlayer move an item at once, without waiting.
 */
#include <gtest/gtest.h>

#include "resource_scene.h"
#include "resources/stock_trigger.h"
#include "resources/stock_ui.h"

using game::ResourceType;
using game::Stock;
using game::StockTrigger;

namespace {

// Calls a transfer in every physics step, as the building's TriggerStayAction does while the
// rover stands inside.
struct EveryStep : eng::Component {
  // Empty by default, which stands for a rover outside the building; tests set and clear it to let
  // the rover enter and leave.
  std::function<void()> call;
  void FixedUpdate() override {
    if (call) call();
  }
};

class StockTriggerTest : public ::testing::Test {
 protected:
  StockTriggerTest() {
    test_resources::PileSettings s;
    s.type = ResourceType::Coal;
    // Room for 2 * 5 * 2 = 20 items, more than the 12 the rover brings.
    s.dimensions = {2, 5, 2};
    s.item = test_resources::ItemTemplate(ResourceType::Coal);
    scene.world.BeginBuild();
    building = scene.world.CreateObject("BatteryGenerator");
    pile = test_resources::AddPile(scene.world, building, "Coal Pile", s);
    trigger = building->AddComponent<StockTrigger>();
    trigger->transferItemCooldown = 0.1f;  // 5 physics steps
    driver = building->AddComponent<EveryStep>();
    scene.world.EndBuild();
    // The count has to be in the store before Load, which puts that many items on the rover.
    scene.store.SetInt("Coal", 12);
    scene.inventory->Load();
  }
  test_resources::Scene scene{3};
  eng::SceneObject* building = nullptr;
  Stock* pile = nullptr;
  StockTrigger* trigger = nullptr;
  EveryStep* driver = nullptr;
};

}  // namespace

TEST_F(StockTriggerTest, FindsTheRoverAndItsInventory) {
  EXPECT_EQ(trigger->playerGO.get(), scene.rover);
  EXPECT_EQ(trigger->inventory.get(), scene.inventory);
}

// Each frame of 0.02 s is one physics step, so 30 steps hold six cooldowns of 0.1 s. Six of the 12
// coal move and six stay.
TEST_F(StockTriggerTest, OneItemMovesEveryCooldownOfPhysicsSteps) {
  driver->call = [this] { trigger->GetFromPlayerOverTime(pile); };
  std::vector<int> movedAtStep;
  for (int step = 1; step <= 30; ++step) {
    const int before = pile->GetCount();
    scene.world.Frame(0.02f);
    if (pile->GetCount() != before) movedAtStep.push_back(step);
  }
  EXPECT_EQ(movedAtStep, (std::vector<int>{5, 10, 15, 20, 25, 30}));
  EXPECT_EQ(scene.inventory->coalAmount, 6);
  EXPECT_EQ(scene.Pile(ResourceType::Coal).GetCount(), 6);
}

TEST_F(StockTriggerTest, TimeFromAnEarlierVisitCounts) {
  driver->call = [this] { trigger->GetFromPlayerOverTime(pile); };
  scene.world.RunFrames(3, 0.02f);  // leaves after 3 steps
  driver->call = nullptr;
  // Nobody calls the trigger in these frames. Three steps before and two after make up the 0.1 s,
  // so a timer reset on leaving would give no item here.
  scene.world.RunFrames(20, 0.02f);
  driver->call = [this] { trigger->GetFromPlayerOverTime(pile); };
  scene.world.RunFrames(2, 0.02f);
  EXPECT_EQ(pile->GetCount(), 1);

}

TEST_F(StockTriggerTest, OperationsBoundToOneTriggerShareItsTimer) {
  pile->Populate(1);
  trigger->timer = 0;
  std::vector<int> changes;  // +step: an item arrived in the building pile, -step: one left
  int step = 0;
  // The building pile only changes between 1 and 2 items, so a count of 2 means an arrival.
  // Subscribing after Populate keeps the first item out of the list.
  pile->itemCountChangedListener.Subscribe([&] { changes.push_back(pile->GetCount() == 2 ? step : -step); });
  driver->call = [this] {
    // The giving call makes the odd additions to the timer and the taking call the even ones, and
    // every fifth addition reaches the cooldown. The 5th is a give in step 3, the 10th a take in
    // step 5, the 15th a give in step 8 and the 20th a take in step 10.
    trigger->GiveToPlayerOverTime(pile);
    trigger->GetFromPlayerOverTime(pile);
  };
  // Counts with the outer variable, because the listener reads it to record the step.
  for (step = 1; step <= 10; ++step) scene.world.Frame(0.02f);
  // Two additions of the step length per physics step: the cooldown is reached every 2.5 steps.
  // At step 3 the rover's pile is full, so nothing moves, but the timer restarts all the same.
  EXPECT_EQ(changes, (std::vector<int>{5, -8, 10}));
}

TEST_F(StockTriggerTest, GiveToPlayerEmptiesTheBuildingPileOntoTheRover) {
  // The rover starts with a full coal pile and could take nothing, so it is emptied first.
  scene.Pile(ResourceType::Coal).GiveTo(scene.world.CreateObject("Shop"), 12);
  pile->Populate(3);
  // Five calls for three items: the last two find the pile empty and change nothing.
  for (int i = 0; i < 5; ++i) trigger->GiveToPlayer(pile);
  EXPECT_EQ(pile->GetCount(), 0);
  EXPECT_EQ(scene.Pile(ResourceType::Coal).GetCount(), 3);
  EXPECT_EQ(scene.inventory->coalAmount, 3);
}

TEST_F(StockTriggerTest, StockUIShowsTheCountEveryStep) {
  scene.world.BeginBuild();
  auto* ui = scene.world.CreateObject("Pile UI")->AddComponent<game::StockUI>();
  ui->stock = pile;
  ui->stockItemIcon = "coal";
  ui->stockIcon = ui->gameObject()->AddComponent<eng::Image>();
  ui->stockCountText = ui->gameObject()->AddComponent<eng::Text>();
  scene.world.EndBuild();
  scene.world.Frame(0.02f);
  EXPECT_EQ(ui->stockIcon->sprite, "coal");
  EXPECT_EQ(ui->stockCountText->text, "0");
  trigger->GetFromPlayer(pile);
  scene.world.Frame(0.02f);
  EXPECT_EQ(ui->stockCountText->text, "1");
  // Asks for 20 with one item already there; Populate stops at the 19 free slots, and a full pile
  // shows a word instead of its number.
  pile->Populate(pile->Capacity());
  scene.world.Frame(0.02f);
  EXPECT_EQ(ui->stockCountText->text, "MAX");
  pile->Remove();
  scene.world.Frame(0.02f);
  EXPECT_EQ(ui->stockCountText->text, std::to_string(pile->Capacity() - 1));
}
