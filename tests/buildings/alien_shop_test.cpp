/*
 * Checks a shop whose upgrade creates one alien and raises its mining speed. Stored values are set
 * before Begin, so that the scene starts from them; tests then buy through the button or Interact
 * and read the money, the speed, the alien and the store. The alien reaches its size over game
 * time, so scale checks come after 0.6 seconds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "upgrade_scene.h"

namespace {

class AlienShopTest : public test_upgrades::UpgradeSceneTest {
 protected:
  // A test that wants the shop missing sets this back to 0 before its own Begin.
  AlienShopTest() { store.SetInt("AlienShop", 1); }
  void Open() {
    Begin();
    world.Frame(kDt);
    alienShop().EnableUI(true);
  }
  eng::SceneObject* alien() const { return alienShop().spawnedAlienReference.get(); }
};

TEST_F(AlienShopTest, TheFirstLevelCreatesTheAlienAtTheSpawnPointAndGrowsIt) {
  Open();
  EXPECT_EQ(Aliens(), 0);
  SetMoney(100);
  int fired = 0;
  alienShop().interaction.Subscribe([&] { ++fired; });
  button(2, 0).onClick.Invoke();
  ASSERT_NE(alien(), nullptr);
  EXPECT_EQ(Aliens(), 1);
  EXPECT_EQ(alien()->position(), eng::vec3(6, 0, -3));
  EXPECT_NEAR(alien()->eulerAngles().y, 90, 1e-3);
  EXPECT_FLOAT_EQ(speeds().alienMiningSpeed, 1);
  EXPECT_EQ(money(), 90);
  EXPECT_EQ(fired, 1);
  // Saved at once, with the payment.
  EXPECT_EQ(store.GetInt("Alien Miner", -1), 1);
  EXPECT_EQ(store.GetInt("Money", -1), 90);
  EXPECT_EQ(log.CountContaining("the \"Spawn\" sound is not played"), 1);
  EXPECT_EQ(setup(2, 0).sellText->text, "20");
  EXPECT_EQ(setup(2, 0).getText->text, "+50%");
  RunSeconds(0.6);
  EXPECT_EQ(alien()->localScale(), eng::vec3(1));  // alienSizes[1]
}

TEST_F(AlienShopTest, LaterLevelsRaiseTheSpeedAndKeepTheOneAlienAsItIs) {
  Open();
  SetMoney(100);
  alienShop().Interact(0);
  RunSeconds(0.6);
  alienShop().Interact(0);
  RunSeconds(0.6);
  EXPECT_FLOAT_EQ(speeds().alienMiningSpeed, 1.5f);
  EXPECT_EQ(Aliens(), 1);
  // The second purchase leaves the standing alien at its first size; a restart picks the size by
  // the stored level instead.
  EXPECT_EQ(alien()->localScale(), eng::vec3(1));
  // The first level costs 10 and the second 20, so 100 goes down to 70.
  EXPECT_EQ(money(), 70);
}

TEST_F(AlienShopTest, ARestartCreatesTheAlienOfTheStoredLevel) {
  struct Case {
    int stored;
    std::vector<float> sizes;
    int level;
    std::optional<float> scale;  // none: no alien
    float speed;
  };
  // The level is the index into the sizes, held to the last one: level 3 of four sizes gives 1.5,
  // level 1 of a single size gives 0.8. Stored levels are held to 0 to 4. Level 0 has a speed but
  // no alien.
  const std::vector<Case> cases = {
      {3, {0.5f, 1, 1.25f, 1.5f}, 3, 1.5f, 2},
      {3, {0.5f, 1, 1.25f}, 3, 1.25f, 2},  // fewer sizes: the last one
      {1, {0.8f}, 1, 0.8f, 1},
      {2, {}, 2, 0.1f, 1.5f},  // no sizes: the template's scale
      {0, {0.5f, 1}, 0, std::nullopt, 0.5f},
      {-4, {0.5f, 1}, 0, std::nullopt, 0.5f},
      {99, {0.5f, 1}, 4, 1.0f, 3},  // beyond the top: the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", " + std::to_string(c.sizes.size()) + " sizes");
    alienSizes = c.sizes;
    store.SetInt("Alien Miner", c.stored);
    Begin();
    RunSeconds(0.6);
    EXPECT_EQ(alienShop().upgrades[0].level, c.level);
    EXPECT_FLOAT_EQ(speeds().alienMiningSpeed, c.speed);
    EXPECT_EQ(Aliens(), c.scale ? 1 : 0);
    if (c.scale) {
      EXPECT_EQ(alien()->localScale(), eng::vec3(*c.scale));
    }
  }
}

TEST_F(AlienShopTest, SpaceAddsOneHundredWhileTheShopStands) {
  store.SetInt("AlienShop", 0);
  Begin();
  world.input().SetDeveloperKeys(true);
  world.input().KeyPress("space");
  world.Frame(kDt);
  // Developer keys are on here as well, so it is the missing shop that keeps the money at 0.
  EXPECT_EQ(money(), 0);

  store.SetInt("AlienShop", 1);
  Reload();
  for (int i = 0; i < 2; ++i) {
    world.input().KeyPress("space");
    world.Frame(kDt);
  }
  // One more frame without a new press: 200 and not 300 shows that a press pays once.
  world.Frame(kDt);
  EXPECT_EQ(money(), 200);
  EXPECT_EQ(log.CountContaining("DEBUGGING: added 100 crystals"), 2);
}

TEST_F(AlienShopTest, AResetKeepsTheAlienAndSavesLevelZero) {
  Open();
  SetMoney(100);
  alienShop().Interact(0);
  manager().ResetProgress();
  EXPECT_EQ(Aliens(), 1);
  alienShop().Save();
  // The default of -1 tells a saved 0 from a row that was not written.
  EXPECT_EQ(store.GetInt("Alien Miner", -1), 0);
}

}  // namespace
