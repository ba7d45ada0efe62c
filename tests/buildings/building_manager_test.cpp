#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "building_scene.h"

using game::ResourceType;

namespace {

using BuildingManagerTest = test_buildings::BuildingTest;

struct LoadCase {
  int stage;
  std::optional<int> resourceShop, upgradeShop, alienShop;  // stored values; none: absent
  // Expected active flags, "spot spot spot | shopspot x3 | building x3 | shop x3" as 0/1.
  const char* shown;
};

std::string Flags(const test_buildings::BuildingTest::Shown& s) {
  std::string out;
  for (const bool* group : {s.mainSpots, s.shopSpots, s.mainBuildings, s.shops}) {
    if (!out.empty()) out += " ";
    for (int i = 0; i < 3; ++i) out += group[i] ? '1' : '0';
  }
  return out;
}

// Each stage of the tutorial, with shop keys stored in various forms.
TEST_F(BuildingManagerTest, LoadShowsTheBuildingsOfTheStage) {
  const LoadCase cases[] = {
      //  stage  R   U   A            spots shops built stand
      {0, {}, {}, {}, "000 000 000 000"},
      {1, {}, {}, {}, "100 000 000 000"},
      {2, {}, {}, {}, "010 000 100 000"},
      {3, {}, {}, {}, "000 000 110 000"},
      {4, {}, {}, {}, "001 000 110 000"},
      {5, {}, {}, {}, "000 000 111 000"},
      {6, 1, 1, 1, "000 000 111 000"},    // the keys count only after the tutorial
      {7, {}, 1, 0, "000 101 111 010"},   // a stored 1 shows the shop, anything else its spot
      {7, 0, 0, 0, "000 111 111 000"},
      {8, 1, 2, -1, "000 011 111 100"},   // a value other than 1 is not built
      {12, 1, 1, 1, "000 000 111 111"},
      {-3, 1, 1, 1, "000 000 000 000"},   // a damaged stage shows nothing
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    store.DeleteAll();
    if (c.resourceShop) store.SetInt("ResourceShop", *c.resourceShop);
    if (c.upgradeShop) store.SetInt("UpgradeShop", *c.upgradeShop);
    if (c.alienShop) store.SetInt("AlienShop", *c.alienShop);
    stage = c.stage;
    Begin();
    EXPECT_EQ(Flags(Visible()), c.shown);
  }
}

TEST_F(BuildingManagerTest, TheSavedShopsLoadOnlyWhenTheyStandAndSaveAlways) {
  store.SetInt("UpgradeShop", 1);
  store.SetInt("Upgrade Drill", 3);
  store.SetInt("Alien Miner", 2);
  stage = 6;
  Begin();
  EXPECT_EQ(upgradeShop().loads, 0);  // not standing below stage 7
  EXPECT_EQ(alienShop().loads, 0);

  stage = 7;
  Begin();
  EXPECT_EQ(upgradeShop().loads, 1);
  EXPECT_EQ(upgradeShop().level, 3);
  EXPECT_EQ(alienShop().loads, 0);  // not built
  EXPECT_EQ(alienShop().level, 0);

  manager().Save();
  EXPECT_EQ(upgradeShop().saves, 1);
  EXPECT_EQ(alienShop().saves, 1);
  EXPECT_EQ(store.GetInt("Alien Miner", -1), 0);  // the scene's level, saved all the same
}

TEST_F(BuildingManagerTest, SaveStoresTheShopFlagsAndAResetStoresThemUnbuilt) {
  store.SetInt("ResourceShop", 1);
  store.SetInt("AlienShop", 1);
  Begin();
  manager().EnableShop(1, true);
  manager().Save();
  EXPECT_EQ(store.GetInt("ResourceShop", -1), 1);
  EXPECT_EQ(store.GetInt("UpgradeShop", -1), 1);
  EXPECT_EQ(store.GetInt("AlienShop", -1), 1);

  upgradeShop().level = 4;
  const std::string before = Flags(Visible());
  ASSERT_EQ(before, "000 010 111 111");
  manager().ResetProgress();
  EXPECT_EQ(upgradeShop().resets, 1);
  EXPECT_EQ(alienShop().resets, 1);
  EXPECT_EQ(upgradeShop().level, 0);
  EXPECT_EQ(Flags(Visible()), "000 010 111 000");  // the spots are left as they were
  manager().Save();
  EXPECT_EQ(store.GetInt("ResourceShop", -1), 0);
  EXPECT_EQ(store.GetInt("UpgradeShop", -1), 0);
  EXPECT_EQ(store.GetInt("AlienShop", -1), 0);
  EXPECT_EQ(store.GetInt("Upgrade Drill", -1), 0);
}

// A shop counts as built by its own flag, even under a switched-off parent.
TEST_F(BuildingManagerTest, IsShopBuiltReadsTheShopsOwnFlag) {
  store.SetInt("ResourceShop", 1);
  Begin();
  manager().shops->SetActive(false);
  EXPECT_EQ(manager().IsShopBuilt(0), 1);
  EXPECT_EQ(manager().IsShopBuilt(1), 0);
}

TEST_F(BuildingManagerTest, PresentationModesSetAllTwelve) {
  struct Mode {
    void (game::BuildingManager::*show)();
    const char* shown;
  };
  const Mode modes[] = {{&game::BuildingManager::ShowOnlyBuildingSpots, "111 111 000 000"},
                        {&game::BuildingManager::ShowOnlyGenerators, "000 111 111 000"},
                        {&game::BuildingManager::ShowEverything, "000 000 111 111"}};
  stage = 4;
  Begin();
  for (const Mode& m : modes) {
    (manager().*m.show)();
    EXPECT_EQ(Flags(Visible()), m.shown);
  }
}

TEST_F(BuildingManagerTest, SkipTutorialRaisesTheMainBuildingsAndShowsTheShops) {
  store.SetInt("AlienShop", 1);
  stage = 1;
  Begin();
  ASSERT_EQ(Flags(Visible()), "100 000 000 000");
  tutorial().SkipTutorial();  // sets the last stage, then raises the buildings
  EXPECT_EQ(Flags(Visible()), "100 110 111 001");  // the main spots are not touched
}

TEST_F(BuildingManagerTest, IndexesWithoutAChildDoNothing) {
  Begin();
  const std::string before = Flags(Visible());
  log.Clear();
  for (int index : {-1, 3, 1000}) {
    manager().EnableShop(index, true);
    manager().EnableShopBuildingSpot(index, true);
    manager().EnableFinishedBuilding(index, true);
    manager().EnableBuildingSpot(index, true);
    EXPECT_EQ(manager().IsShopBuilt(index), 0);
    EXPECT_EQ(manager().GetBuildingSpot(index), nullptr);
    EXPECT_EQ(manager().GetFinishedBuilding(index), nullptr);
  }
  EXPECT_EQ(Flags(Visible()), before);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 21);
}

TEST_F(BuildingManagerTest, WithoutSavedShopsEverySaveGoesOnWithOneWarningEach) {
  Begin();
  manager().upgradeShop.reset();
  manager().alienShop.reset();
  log.Clear();
  for (int i = 0; i < 3; ++i) manager().Save();
  manager().ResetProgress();
  EXPECT_EQ(log.CountContaining("no upgrade shop"), 1);
  EXPECT_EQ(log.CountContaining("no alien shop"), 1);
  EXPECT_EQ(store.GetInt("ResourceShop", -1), 0);
}

TEST_F(BuildingManagerTest, WithoutATutorialTheStageIsZero) {
  Begin();
  world.Destroy(&tutorial());
  world.Frame(kDt);
  ASSERT_EQ(game::TutorialManager::instance, nullptr);
  log.Clear();
  manager().Load();
  manager().Load();
  EXPECT_EQ(Flags(Visible()), "000 000 000 000");
  EXPECT_EQ(log.CountContaining("buildings of tutorial stage 0"), 1);
}

// The generators' piles go with the buildings: saved, restored (within their room) and emptied.
TEST_F(BuildingManagerTest, TheGeneratorPilesAreSavedLoadedAndEmptied) {
  store.SetInt("BatteryGenerator Coal", 999);  // more than the pile holds
  store.SetInt("BatteryGenerator Battery", -4);
  store.SetInt("ModuleGenerator Iron", 7);
  store.SetInt("ModuleGenerator Battery", 3);
  batteryCooldown = 1000;
  moduleCooldown = 1000;
  Begin();
  EXPECT_EQ(input(batteryGenerator(), 0).GetCount(), 20);
  EXPECT_EQ(output(batteryGenerator()).GetCount(), 0);
  EXPECT_EQ(input(moduleGenerator(), 0).GetCount(), 3);
  EXPECT_EQ(input(moduleGenerator(), 1).GetCount(), 7);

  manager().Save();
  EXPECT_EQ(store.GetInt("BatteryGenerator Coal", -1), 20);
  EXPECT_EQ(store.GetInt("BatteryGenerator Battery", -1), 0);
  EXPECT_EQ(store.GetInt("ModuleGenerator Module", -1), 0);

  manager().ResetGenerators();
  manager().Save();
  for (const char* key : {"BatteryGenerator Coal", "BatteryGenerator Battery", "ModuleGenerator Battery",
                          "ModuleGenerator Iron", "ModuleGenerator Module"})
    EXPECT_EQ(store.GetInt(key, -1), 0) << key;
}

// Below stage 5 the module generator does not stand: its piles keep their stored counts.
TEST_F(BuildingManagerTest, ThePilesOfAGeneratorThatDoesNotStandKeepTheirCounts) {
  store.SetInt("ModuleGenerator Iron", 7);
  stage = 3;
  Begin();
  manager().Save();
  EXPECT_EQ(store.GetInt("ModuleGenerator Iron", -1), 7);
  EXPECT_FALSE(store.HasKey("ModuleGenerator Module"));
}

}  // namespace

namespace {

// The buildings in the progress orders: the next level empties the piles and keeps the shops;
// the full reset leaves the shops unbuilt.
TEST_F(BuildingManagerTest, TheProgressOrdersCarryTheBuildings) {
  store.SetInt("ResourceShop", 1);
  store.SetInt("BatteryGenerator Coal", 6);
  batteryCooldown = 1000;
  Begin();
  ASSERT_EQ(input(batteryGenerator(), 0).GetCount(), 6);

  game::ProgressManager::instance->NextLevel();
  world.Frame(kDt);  // the reload
  world.Frame(kDt);
  EXPECT_EQ(store.GetInt("BatteryGenerator Coal", -1), 0);
  EXPECT_EQ(input(batteryGenerator(), 0).GetCount(), 0);
  EXPECT_TRUE(Visible().shops[0]);

  game::ProgressManager::instance->ResetLevelCompletely();
  EXPECT_EQ(store.GetInt("ResourceShop", -1), 0);
  world.Frame(kDt);
  world.Frame(kDt);
  // The tutorial starts again: the world of stage 0 has no buildings.
  EXPECT_EQ(store.GetInt("TutorialStage", -1), 0);
  EXPECT_EQ(tutorial().TutorialLevel(), 0);
  EXPECT_EQ(Flags(Visible()), "000 000 000 000");
}

}  // namespace
