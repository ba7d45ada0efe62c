// The buildings as the planet scene lays them out and wires them: what stands at a stage, a build
// through a spot's trigger, the generators' drop zones and the resource shop's counter.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "buildings/building_manager.h"
#include "buildings/generator.h"
#include "core/money_manager.h"
#include "core/ui_manager.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/world.h"
#include "resources/inventory.h"
#include "resources/stock.h"
#include "scenes/planet_world.h"

namespace {

using game::BuildingManager;
using game::Inventory;
using game::ResourceType;

// Carry, Building, Pile and Zone go through the static game instances, so they work only once a
// planet has loaded. Being separate from the test fixture, the struct can also be created inside a
// test when each round needs a planet of its own.
struct Planet : planettest::PlanetWorld {
  Planet() { tuning.tutorial.stage = 7; }  // the planet after the tutorial, unless a test says otherwise

  // Fills the rover's pile directly, so a test can start with exact amounts without gathering
  // anything.
  void Carry(ResourceType type, int count) { Inventory::instance->GetStock(type)->Populate(count); }
  // Reads each child's own active flag in child order, so the result compares index by index with
  // an expected list. An inactive parent does not turn its children's entries false.
  static std::vector<bool> Shown(eng::SceneObject* parent) {
    std::vector<bool> shown;
    for (const auto& child : parent->children()) shown.push_back(child->activeSelf());
    return shown;
  }
  eng::SceneObject* Building(int index) { return BuildingManager::instance->GetFinishedBuilding(index); }
  // The building must have a child of this name that carries a Stock, since neither lookup is
  // checked before use.
  game::Stock* Pile(int building, const char* name) { return Building(building)->FindChild(name)->GetComponent<game::Stock>(); }
  eng::vec3 Zone(int building, const char* name) { return Building(building)->FindChild(name)->position(); }
};

struct PlanetBuildingsTest : ::testing::Test, Planet {};

}  // namespace

// Each list gives the active flags of one group's three children. At stage 7 every main building
// stands and the shop spots wait for a purchase; at stage 1 nothing stands and only the first main
// spot is open.
TEST_F(PlanetBuildingsTest, TheTutorialStageChoosesWhatStands) {
  const struct {
    int stage;
    std::vector<bool> mainBuildings, mainSpots, shops, shopSpots;
  } cases[] = {
      {7, {true, true, true}, {false, false, false}, {false, false, false}, {true, true, true}},
      {1, {false, false, false}, {true, false, false}, {false, false, false}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    // A new world for each case lets the stage be set before the planet loads. The fixture's own
    // planet stays unloaded here.
    planettest::PlanetWorld p;
    p.tuning.tutorial.stage = c.stage;
    p.LoadPlanet();
    p.world.Frame(p.step);
    const BuildingManager* manager = BuildingManager::instance;
    ASSERT_TRUE(manager);
    EXPECT_EQ(Shown(manager->finishedBuildings.get()), c.mainBuildings);
    EXPECT_EQ(Shown(manager->buildingSpots.get()), c.mainSpots);
    EXPECT_EQ(Shown(manager->shops.get()), c.shops);
    EXPECT_EQ(Shown(manager->shopBuildingSpots.get()), c.shopSpots);
  }
}

// Both generators have a battery pile, so a key made of the resource alone would be the same for
// the two. The building's name keeps "BatteryGenerator Battery" and "ModuleGenerator Battery"
// apart.
TEST_F(PlanetBuildingsTest, TheGeneratorPilesSaveUnderTheirBuildingsNames) {
  LoadAndPlay();
  std::set<std::string> keys;
  for (int i : {1, 2})
    for (const game::Stock* pile : Building(i)->GetComponentsInChildren<game::Stock>()) keys.insert(pile->saveStorageKey);
  EXPECT_EQ(keys, (std::set<std::string>{"BatteryGenerator Coal", "BatteryGenerator Battery", "ModuleGenerator Battery",
                                         "ModuleGenerator Iron", "ModuleGenerator Module"}));
}

TEST_F(PlanetBuildingsTest, DrivingOntoASpotBuildsOnlyWithThePriceAndSavesAtOnce) {
  // The two amounts sit on either side of the limit: one coal short buys nothing, the exact price
  // buys the shop and leaves no coal.
  for (const int carried : {tuning.buildings.resourceShopCost - 1, tuning.buildings.resourceShopCost}) {
    SCOPED_TRACE("carrying " + std::to_string(carried) + " coal");
    // Each round loads its own planet, and the helpers then reach it through the static instances.
    Planet run;
    run.LoadAndPlay();
    run.Carry(ResourceType::Coal, carried);
    eng::SceneObject* spot = BuildingManager::instance->shopBuildingSpots->GetChild(0);
    eng::SceneObject* shop = BuildingManager::instance->shops->GetChild(0);
    ASSERT_TRUE(spot->activeSelf());
    // A second is well short of the automatic save: what is stored comes from the build.
    run.StandAt(run.tuning.planet.resourceShop, 1);
    const bool paid = carried >= run.tuning.buildings.resourceShopCost;
    EXPECT_EQ(spot->activeSelf(), !paid);
    EXPECT_EQ(shop->activeSelf(), paid);
    EXPECT_EQ(Inventory::instance->GetCount(ResourceType::Coal), paid ? 0 : carried);
    // The fallback of -1 tells a key that was never written from a stored 0. Coal at 0 therefore
    // proves that the payment was saved, and -1 that the refused build saved nothing.
    EXPECT_EQ(run.store.GetInt("ResourceShop", -1), paid ? 1 : -1);
    EXPECT_EQ(run.store.GetInt("Coal", -1), paid ? 0 : -1);
    if (paid) {
      EXPECT_EQ(shop->FindChild("Model")->localScale(), eng::vec3(1));  // risen
    }
  }
}

TEST_F(PlanetBuildingsTest, TheBatteryGeneratorTakesCoalInOneZoneAndGivesBatteriesInTheOther) {
  LoadAndPlay();
  Carry(ResourceType::Coal, 4);
  StandAt(Zone(1, "Coal Input Zone"), 1);
  EXPECT_EQ(Inventory::instance->GetCount(ResourceType::Coal), 0);
  // Only a lower bound is checked, because the generator may already be using up the coal while
  // the rover unloads.
  EXPECT_GT(Pile(1, "Coal Pile")->GetCount(), 0);
  // Four batteries at 1.5 s each, then a little for the last to fly over.
  StandAt(Zone(1, "Battery Output Zone"), 4 * tuning.buildings.batteryGenerateCooldown + 1);
  // Four coal become four batteries, and both piles end empty: nothing is left waiting in the
  // generator or at its output.
  EXPECT_EQ(Inventory::instance->GetCount(ResourceType::Battery), 4);
  EXPECT_EQ(Pile(1, "Coal Pile")->GetCount(), 0);
  EXPECT_EQ(Pile(1, "Battery Pile")->GetCount(), 0);
  const auto* count = Building(1)->FindChild("Panel")->FindChild("Plate")->FindChild("Row 1")->FindChild("Count");
  EXPECT_EQ(count->GetComponent<eng::Text>()->text, "0/1");
}

TEST_F(PlanetBuildingsTest, TheModuleGeneratorTakesEachInputInItsOwnZone) {
  LoadAndPlay();
  const auto& b = tuning.buildings;
  // The batteries are enough for exactly one module, while the iron has two to spare. That limits
  // the output to one module and makes the iron left over measurable.
  Carry(ResourceType::Battery, b.moduleBatteryInput);
  Carry(ResourceType::Iron, b.moduleIronInput + 2);
  StandAt(Zone(2, "Battery Input Zone"), 1);
  // The full battery input is still there because no module can start before the iron arrives.
  EXPECT_EQ(Pile(2, "Battery Pile")->GetCount(), b.moduleBatteryInput);
  EXPECT_EQ(Inventory::instance->GetCount(ResourceType::Iron), b.moduleIronInput + 2);  // not this zone's
  StandAt(Zone(2, "Iron Input Zone"), 1.5f);
  EXPECT_EQ(Inventory::instance->GetCount(ResourceType::Iron), 0);
  StandAt(Zone(2, "Module Output Zone"), b.moduleGenerateCooldown + 1);
  EXPECT_EQ(Inventory::instance->GetCount(ResourceType::Module), 1);
  // The zone took all the iron, including the surplus, and the single module used moduleIronInput
  // of it, so two remain.
  EXPECT_EQ(Pile(2, "Iron Pile")->GetCount(), 2);
}

TEST_F(PlanetBuildingsTest, TheShopPanelIsOpenWhileTheRoverStandsAtTheCounterAndSells) {
  // The flag has to be stored before the planet loads. At stage 7 with an empty store the shop
  // would not stand, and there would be no counter to drive to.
  store.SetInt("ResourceShop", 1);
  LoadAndPlay();
  Carry(ResourceType::Battery, tuning.buildings.shopBatteryAmount);
  eng::SceneObject* panel = game::UIManager::instance->GetShopUI(0);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->activeSelf());
  eng::SceneObject* shop = BuildingManager::instance->shops->GetChild(0);
  StandAt(shop->FindChild("Counter Zone")->position(), 0.2f);
  ASSERT_TRUE(panel->activeSelf());
  // Taken just before the sale, so the checks compare the gain and do not depend on the starting
  // sum.
  const int money = game::MoneyManager::instance->money;
  const auto* offer = panel->FindChild("ButtonList")->GetChild(2)->GetComponent<eng::RectTransform>();
  // The tap goes to the offer's place on the screen, so the sale runs through the interface's own
  // input path and not through a direct call.
  Tap(offer->screenPosition());
  EXPECT_EQ(game::MoneyManager::instance->money, money + tuning.buildings.shopBatteryPrice);
  EXPECT_EQ(Inventory::instance->GetCount(ResourceType::Battery), 0);
  // Both sides of the trade must be in the store right after the tap: the money received and the
  // batteries given up.
  EXPECT_EQ(store.GetInt("Money", -1), money + tuning.buildings.shopBatteryPrice);
  EXPECT_EQ(store.GetInt("Battery", -1), 0);
  // Six units along z from the shop's position is outside the counter's zone, and leaving it must
  // close the panel.
  StandAt(tuning.planet.resourceShop + eng::vec3(0, 0, 6), 0.2f);
  EXPECT_FALSE(panel->activeSelf());
}
