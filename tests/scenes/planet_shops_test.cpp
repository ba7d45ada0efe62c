// The upgrade and alien shops as the planet wires them: the panels open at the counters, a
// purchase reaches the rover and the store, and a hired alien walks to the mine and mines.
#include <gtest/gtest.h>

#include <string>

#include "buildings/alien_shop.h"
#include "buildings/building_manager.h"
#include "core/money_manager.h"
#include "core/ui_manager.h"
#include "engine/animator.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/world.h"
#include "mining/difficulty_tester.h"
#include "mining/mining_time_manager.h"
#include "player/motor.h"
#include "scenes/planet_world.h"

namespace {

using game::BuildingManager;

// The same length as the default step of the shared helpers: 50 frames make one second.
constexpr float kStep = 0.02f;

struct PlanetShopsTest : ::testing::Test, planettest::PlanetWorld {
  // The planet after the tutorial with both shops built and `money` in the wallet.
  void Play(int money) {
    // Tuning and store are filled before LoadAndPlay, because loading is when the scene is built
    // from them.
    tuning.tutorial.stage = 7;
    store.SetInt("UpgradeShop", 1);
    store.SetInt("AlienShop", 1);
    store.SetInt("Money", money);
    LoadAndPlay();
  }
  // The index is the place among the children of the shops object: 1 is the upgrade shop and 2 the
  // alien shop. GetShopUI takes the same numbers for their panels.
  eng::SceneObject* Kiosk(int index) { return BuildingManager::instance->shops->GetChild(index); }
  // Buttons go by their order in the list. In the upgrade panel 0 is the movement and 1 the drill;
  // in the alien panel 0 is the miner.
  eng::SceneObject* Button(eng::SceneObject* panel, int index) { return panel->FindChild("ButtonList")->GetChild(index); }
  std::string TextOf(eng::SceneObject* button, const char* child) {
    return button->FindChild(child)->GetComponent<eng::Text>()->text;
  }
  // Goes through the pointer at the button's place on the screen instead of calling its handler,
  // so the panel has to be open first.
  void Press(eng::SceneObject* button) { Tap(button); }
};

}  // namespace

TEST_F(PlanetShopsTest, TheUpgradePanelOpensAtTheCounterAndAPurchaseSpeedsTheRoverAndSaves) {
  Play(100);
  eng::SceneObject* panel = game::UIManager::instance->GetShopUI(1);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->activeSelf());
  // 0.2 s is 10 frames of 0.02 s, enough for the counter zone to notice the rover and open the
  // panel.
  StandAt(Kiosk(1)->FindChild("Counter Zone")->position(), 0.2f);
  ASSERT_TRUE(panel->activeSelf());
  eng::SceneObject* speed = Button(panel, 0);
  EXPECT_EQ(TextOf(speed, "Price"), "20");
  EXPECT_EQ(TextOf(speed, "Gain"), "+15%");
  // The label counts from 1 and the store from 0: with nothing bought it reads 1 of 6, and after
  // one purchase the store holds 1 and the label reads 2.
  EXPECT_EQ(TextOf(speed, "Level"), "Level 1/6");

  Press(speed);
  EXPECT_FLOAT_EQ(Rover()->GetComponent<game::Motor>()->speed, tuning.buildings.movement.upgradeLevels[1]);
  // 100 less the price of 20 shown on the button before the press.
  EXPECT_EQ(game::MoneyManager::instance->money, 80);
  EXPECT_EQ(store.GetInt("Money", -1), 80);
  EXPECT_EQ(store.GetInt("Upgrade Movement", -1), 1);
  EXPECT_EQ(TextOf(speed, "Price"), "35");
  EXPECT_EQ(TextOf(speed, "Level"), "Level 2/6");

  // The 80 left also pay for a drill level; each upgrade has its own key in the store.
  Press(Button(panel, 1));
  EXPECT_FLOAT_EQ(Rover()->GetComponent<game::MiningTimeManager>()->MiningSpeed(), tuning.buildings.drill.upgradeLevels[1]);
  EXPECT_EQ(store.GetInt("Upgrade Drill", -1), 1);

  // Six units from the shop along z is outside the counter zone, and leaving it closes the panel.
  StandAt(tuning.planet.upgradeShop + eng::vec3(0, 0, 6), 0.2f);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PlanetShopsTest, AStoredTopLevelShowsMaxAndDrivesTheRoverAfterARestart) {
  // The levels run from 0 to 5, so this is the last of the six.
  store.SetInt("Upgrade Movement", 5);
  Play(1000);
  EXPECT_FLOAT_EQ(Rover()->GetComponent<game::Motor>()->speed, tuning.buildings.movement.upgradeLevels[5]);
  StandAt(Kiosk(1)->FindChild("Counter Zone")->position(), 0.2f);
  eng::SceneObject* speed = Button(game::UIManager::instance->GetShopUI(1), 0);
  EXPECT_EQ(TextOf(speed, "Price"), "MAX");
  Press(speed);
  // The wallet could pay for a further level, so the unchanged money shows that the top level
  // itself refuses the purchase.
  EXPECT_EQ(game::MoneyManager::instance->money, 1000);
}

TEST_F(PlanetShopsTest, TheDifficultyTesterSetsTheDrillThroughTheUpgradeShop) {
  Play(0);
  auto* tester = world.FindWithTag("Mine")->GetComponent<game::DifficultyTester>();
  ASSERT_TRUE(tester);
  tester->miningLevel = 3;
  tester->SetUpTest();
  // Read from the rover, not the tester, to prove that the level went all the way through. The
  // wallet is empty, so the level was set without a purchase.
  EXPECT_FLOAT_EQ(Rover()->GetComponent<game::MiningTimeManager>()->MiningSpeed(), tuning.buildings.drill.upgradeLevels[3]);
}

TEST_F(PlanetShopsTest, AHiredAlienAppearsAtTheSpawnPointWalksToTheMineAndMinesAPart) {
  Play(100);
  eng::SceneObject* panel = game::UIManager::instance->GetShopUI(2);
  StandAt(Kiosk(2)->FindChild("Counter Zone")->position(), 0.2f);
  ASSERT_TRUE(panel->activeSelf());
  Press(Button(panel, 0));
  auto* shop = Kiosk(2)->GetComponent<game::AlienShop>();
  ASSERT_TRUE(shop->spawnedAlienReference);
  eng::SceneObject* alien = shop->spawnedAlienReference.get();
  // Checked straight after the press, which runs only two frames, so the alien has hardly left its
  // spawn point. Height is not compared.
  EXPECT_NEAR(alien->position().x, tuning.planet.alienSpawn.x, 0.1f);
  EXPECT_NEAR(alien->position().z, tuning.planet.alienSpawn.z, 0.1f);
  EXPECT_EQ(store.GetInt("Alien Miner", -1), 1);
  EXPECT_FLOAT_EQ(Rover()->GetComponent<game::MiningTimeManager>()->AlienMiningSpeed(), tuning.buildings.miner.upgradeLevels[1]);

  StandAt(tuning.planet.resourceShop, 0.1f);  // out of the alien's way
  int partsLeft = 0;
  // Walks from the mine to its holders, their blocks and the parts of each block, counting the
  // active parts. A part that is hidden or removed lowers the count.
  const auto countParts = [&] {
    int n = 0;
    for (const auto& holder : world.FindWithTag("Mine")->children())
      for (const auto& block : holder->children())
        for (const auto& part : block->children()) n += part->activeSelf() ? 1 : 0;
    return n;
  };
  // Counted only once the rover has moved away, so that nothing it did at the mine before is taken
  // for the alien's work.
  partsLeft = countParts();
  bool mined = false, mining = false;
  // Gives up after 2000 frames, 40 s of game time, and ends early at the first part mined.
  for (int i = 0; i < 40 * 50 && !mined; ++i) {
    world.Frame(kStep);
    // Remembers that the animation was on at some time, since it may be off again in the frame
    // where the part goes.
    mining = mining || alien->GetComponent<eng::Animator>()->GetBool("Mine");
    mined = countParts() < partsLeft;
  }
  EXPECT_TRUE(mining);
  EXPECT_TRUE(mined);
}

TEST_F(PlanetShopsTest, AStoredAlienLevelBringsTheAlienBackAtItsSizeAndSpeed) {
  store.SetInt("Alien Miner", 3);
  Play(0);
  // 50 frames are one full second, twice the time the growth takes.
  world.RunFrames(50, kStep);  // the alien grows to its size in half a second
  auto* shop = Kiosk(2)->GetComponent<game::AlienShop>();
  ASSERT_TRUE(shop->spawnedAlienReference);
  // Size and mining speed are both looked up with the stored level, here 3.
  EXPECT_NEAR(shop->spawnedAlienReference->localScale().x, tuning.buildings.alienSizes[3], 1e-4f);
  EXPECT_FLOAT_EQ(Rover()->GetComponent<game::MiningTimeManager>()->AlienMiningSpeed(), tuning.buildings.miner.upgradeLevels[3]);
}
