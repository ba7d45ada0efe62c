/*
 * Checks that the wallet loads its amount, shows it, and writes each change to the store at once.
 * The tests work on the manager of the loaded scene and compare it with the store the world uses.
 */
#include <gtest/gtest.h>

#include <climits>

#include "flow_scene.h"

using namespace game;
using flowtest::FlowTest;

TEST_F(FlowTest, MoneyLoadsChangesAndIsStoredAtOnce) {
  store.SetInt("Money", 9);
  Begin();
  MoneyManager& m = *MoneyManager::instance;
  EXPECT_EQ(m.Money(), 9);
  EXPECT_EQ(m.moneyDisplay->text, "9");
  // The check includes the exact amount: 9 covers a price of 9 but not of 10, and an empty wallet
  // still covers 0.
  EXPECT_FALSE(m.HasMoney(10));
  EXPECT_TRUE(m.HasMoney(9));
  m.ChangeMoney(-9);
  EXPECT_TRUE(m.HasMoney(0));
  EXPECT_EQ(store.GetInt("Money"), 0);
  m.ChangeMoney(25);
  EXPECT_EQ(store.GetInt("Money"), 25);
  EXPECT_EQ(m.moneyDisplay->text, "25");
}

TEST_F(FlowTest, MoneySaturatesAtTheEndsOfTheIntRange) {
  struct Case {
    int start;
    int change;
    int result;
  };
  Begin();
  MoneyManager& m = *MoneyManager::instance;
  // Sums past either end stop there. INT_MAX plus INT_MIN is -1, which fits, so it must come out
  // exact.
  for (const Case& c : {Case{INT_MAX - 1, 5, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX}, Case{INT_MIN + 1, -5, INT_MIN},
                        Case{INT_MIN, INT_MIN, INT_MIN}, Case{INT_MAX, INT_MIN, -1}, Case{-3, 5, 2}}) {
    SCOPED_TRACE(c.start);
    // Sets the field directly and leaves the store alone, so the stored value checked below can
    // come only from ChangeMoney.
    m.money = c.start;
    m.ChangeMoney(c.change);
    EXPECT_EQ(m.Money(), c.result);
    EXPECT_EQ(store.GetInt("Money"), c.result);
  }
}

TEST_F(FlowTest, MoneyWithoutALabelIsStillKept) {
  store.SetInt("Money", 4);
  scene.extra = [](eng::World& w) { w.Find("Managers")->GetComponent<MoneyManager>()->moneyDisplay = nullptr; };
  Begin();
  MoneyManager& m = *MoneyManager::instance;
  EXPECT_EQ(m.Money(), 4);
  m.ChangeMoney(3);
  EXPECT_EQ(store.GetInt("Money"), 7);
}
