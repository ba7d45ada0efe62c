#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mining/difficulty_tester.h"
#include "mining/mining_difficulty_manager.h"
#include "upgrade_scene.h"

using test_upgrades::Upgrade;

namespace {

TEST(UpgradeOptionsTest, TheGainIsTheLargerValueOverTheSmallerRoundedToEven) {
  struct Case {
    float current, next;
    const char* shown;
  };
  const Case cases[] = {
      {1.0f, 1.25f, "+25%"},            // rising
      {2.0f, 1.6f, "+25%"},             // falling: never below 1
      {1.5f, 1.5f, "+0%"},              // equal
      {1.0f, 1.125f, "+12%"},           // 12.5 rounds to the even 12
      {1.0f, 1.375f, "+38%"},           // 37.5 rounds to the even 38
      {0.0f, 2.0f, "+0%"},              // no division by zero
      {2.0f, 0.0f, "+0%"},              // nor the other way
      {0.0f, 0.0f, "+0%"},              // nor of nothing
      {1e-30f, 1e30f, "+2147483647%"},  // a ratio beyond the int range
  };
  for (const Case& c : cases) {
    game::UpgradeOptions u = Upgrade("Drill", 1, {10, 20}, {c.current, c.next});
    EXPECT_EQ(u.GainText(), c.shown) << c.current << " -> " << c.next;
  }
}

TEST(UpgradeOptionsTest, LevelsStayWithinTheTopAndTheArrays) {
  struct Case {
    int maxLevel, prices, values, set, level, price;
  };
  const Case cases[] = {
      {3, 4, 4, -3, 0, 10},  // below 0
      {3, 4, 4, 2, 2, 30},   // within
      {3, 4, 4, 99, 3, 40},  // above the top
      {5, 3, 4, 5, 2, 30},   // fewer prices than levels: the last price is the top
      {5, 4, 2, 5, 1, 20},   // fewer values than levels: the last value is the top
      {2, 0, 0, 1, 0, 0},    // no data at all: level 0, no price
  };
  for (const Case& c : cases) {
    std::vector<int> prices;
    for (int i = 0; i < c.prices; ++i) prices.push_back(10 * (i + 1));
    game::UpgradeOptions u =
        Upgrade("Drill", c.maxLevel, prices, std::vector<float>(static_cast<std::size_t>(c.values), 1));
    u.SetLevel(c.set);
    EXPECT_EQ(u.level, c.level) << "set " << c.set << " max " << c.maxLevel;
    EXPECT_EQ(u.price, c.price) << "set " << c.set << " max " << c.maxLevel;
  }
}

class UpgradeShopTest : public test_upgrades::UpgradeSceneTest {
 protected:
  UpgradeShopTest() { store.SetInt("UpgradeShop", 1); }
  // The shop stands, and its first frame has recorded the rover's scale.
  void Open() {
    Begin();
    world.Frame(kDt);
    upgradeShop().EnableUI(true);
  }
};

TEST_F(UpgradeShopTest, EachLevelHasItsPriceAndEffectUpToMax) {
  Open();
  SetMoney(1000);
  struct Step {
    int money;
    float speed;
    const char* give;
    const char* get;
  };
  // Movement: prices 10, 20, 40; speeds 5, 6, 7.5, 10.
  const Step steps[] = {
      {1000, 5, "10", "+20%"},    // level 0
      {990, 6, "20", "+25%"},     // level 1
      {970, 7.5f, "40", "+33%"},  // level 2
      {930, 10, "MAX", "MAX"},    // level 3, the top
      {930, 10, "MAX", "MAX"},    // a tap at the top takes no money
  };
  for (int level = 0; level < 5; ++level) {
    const Step& s = steps[level];
    SCOPED_TRACE("purchase " + std::to_string(level));
    EXPECT_EQ(money(), s.money);
    EXPECT_FLOAT_EQ(motor().speed, s.speed);
    EXPECT_EQ(setup(1, 0).sellText->text, s.give);
    EXPECT_EQ(setup(1, 0).getText->text, s.get);
    // Saved at once, with the payment (the money given before the first purchase saved level 0).
    EXPECT_EQ(store.GetInt("Upgrade Movement", -1), std::min(level, 3));
    EXPECT_EQ(store.GetInt("Money", -1), s.money);
    button(1, 0).onClick.Invoke();
  }
  EXPECT_EQ(upgradeShop().upgrades[0].level, 3);
  EXPECT_EQ(upgradeShop().upgrades[0].price, 80);    // the price looked up after the last purchase
  EXPECT_FLOAT_EQ(speeds().miningSpeed, 1.818182f);  // the drill is untouched
}

TEST_F(UpgradeShopTest, ExactlyThePriceBuysAndOneLessDoesNot) {
  Open();
  int fired = 0;
  upgradeShop().interaction.Subscribe([&] { ++fired; });
  SetMoney(15);
  upgradeShop().Interact(1);
  EXPECT_EQ(money(), 0);
  EXPECT_FLOAT_EQ(speeds().miningSpeed, 2.5f);
  EXPECT_EQ(setup(1, 1).sellText->text, "30");
  EXPECT_EQ(setup(1, 1).getText->text, "+60%");
  SetMoney(29);
  upgradeShop().Interact(1);
  EXPECT_EQ(money(), 29);
  EXPECT_EQ(upgradeShop().upgrades[1].level, 1);
  EXPECT_EQ(fired, 1);
  upgradeShop().Interact(7);  // no such upgrade
  EXPECT_TRUE(log.Contains("the upgrade shop has no upgrade 7"));
}

TEST_F(UpgradeShopTest, ARestartAppliesTheStoredLevelsByPositionBeforeTheFirstMove) {
  store.SetInt("Upgrade Movement", 2);
  store.SetInt("Upgrade Drill", 1);
  Begin();
  EXPECT_FLOAT_EQ(motor().speed, 7.5f);
  EXPECT_FLOAT_EQ(speeds().miningSpeed, 2.5f);
  EXPECT_EQ(setup(1, 0).sellText->text, "40");
  EXPECT_EQ(setup(1, 1).sellText->text, "30");
}

TEST_F(UpgradeShopTest, StoredLevelsOutsideTheUpgradesAreClamped) {
  roverUpgrades[1] = Upgrade("Drill", 5, {15, 30, 60}, {1, 2, 4});  // data for levels 0 to 2 only
  store.SetInt("Upgrade Movement", -4);
  store.SetInt("Upgrade Drill", 5);
  Begin();
  EXPECT_EQ(upgradeShop().upgrades[0].level, 0);
  EXPECT_EQ(setup(1, 0).sellText->text, "10");  // never a price below the first
  EXPECT_FLOAT_EQ(motor().speed, 5);
  EXPECT_EQ(upgradeShop().upgrades[1].level, 2);
  EXPECT_FLOAT_EQ(speeds().miningSpeed, 4);
  EXPECT_EQ(setup(1, 1).getText->text, "MAX");
  EXPECT_TRUE(log.Contains(
      "upgrade \"Drill\" of the upgrade shop has 3 prices and 3 values for 5 levels; it stops at level 2"));
}

TEST_F(UpgradeShopTest, AShopNotBuiltLeavesTheRoverAtItsDefaults) {
  store.SetInt("UpgradeShop", 0);
  store.SetInt("Upgrade Movement", 2);
  store.SetInt("Upgrade Drill", 2);
  Begin();
  EXPECT_FLOAT_EQ(motor().speed, kRoverSpeed);
  EXPECT_FLOAT_EQ(speeds().miningSpeed, 1.818182f);
}

TEST_F(UpgradeShopTest, ThePurchaseSwellsTheRoverAndShrinksItBack) {
  Open();
  SetMoney(100);
  upgradeShop().Interact(0);
  RunSeconds(0.5);
  world.Frame(kDt);
  EXPECT_NEAR(rover().localScale().x, 2.25f, 0.05f);
  RunSeconds(0.6);
  EXPECT_EQ(rover().localScale(), eng::vec3(1));
}

TEST_F(UpgradeShopTest, AResetFollowedByASaveStoresLevelZero) {
  Open();
  SetMoney(100);
  upgradeShop().Interact(0);
  upgradeShop().Interact(1);
  EXPECT_EQ(store.GetInt("Upgrade Drill", -1), 1);
  upgradeShop().ResetProgress();
  upgradeShop().Save();
  EXPECT_EQ(store.GetInt("Upgrade Movement", -1), 0);
  EXPECT_EQ(store.GetInt("Upgrade Drill", -1), 0);
}

TEST_F(UpgradeShopTest, TheDifficultyTesterSetsTheDrillLevelWithoutPayment) {
  Open();
  SetMoney(5);
  eng::SceneObject* tools = world.CreateObject("Difficulty Test");
  auto* difficulty = tools->AddComponent<game::MiningDifficultyManager>();
  difficulty->miningDifficultyLevels = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  auto* tester = tools->AddComponent<game::DifficultyTester>();
  tester->miningDifficultyManager = difficulty;
  tester->miningDifficultyLevel = 1;
  tester->upgradeShop = &upgradeShop();
  tester->miningLevel = 2;
  tester->SetUpTest();
  EXPECT_EQ(upgradeShop().upgrades[1].level, 2);
  EXPECT_FLOAT_EQ(speeds().miningSpeed, 4);
  EXPECT_EQ(setup(1, 1).getText->text, "MAX");
  EXPECT_EQ(money(), 5);
  EXPECT_TRUE(log.Contains("Difficulty test:\nMining difficulty: 1, Upgrade level: 2"));
  upgradeShop().Save();
  EXPECT_EQ(store.GetInt("Upgrade Drill", -1), 2);
}

}  // namespace
