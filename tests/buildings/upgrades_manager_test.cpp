/*
 * Checks the start menu's two paid upgrades and the money earned while the player was away. A
 * typical test puts a last log-in time or levels into the store, loads the scene, and reads back
 * the wallet, the labels, the blockers or the pop-up. The fake clock stands at kNow until a test
 * advances it, so absences are exact. The fields revenueStep, buttonScale and popUpShownAtStart
 * are read when the scene is built, so they must be set before the load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>

#include "buildings/upgrades_manager.h"
#include "core/flow_scene.h"
#include "engine/clock.h"
#include "engine/tween_system.h"

using namespace std::chrono_literals;

namespace {

// The start menu's earnings panel: two buttons with blockers, price and info labels, and the
// offline earnings pop-up (hidden, as the scene starts it). The clock is a fake one.
class UpgradesManagerTest : public flowtest::FlowTest {
 protected:
  UpgradesManagerTest() {
    world.AddSystem<eng::TweenSystem>(world);
    auto fake = std::make_unique<eng::FakeClock>(kNow);
    // The raw pointer is taken before the world becomes the owner; it lets tests advance the time
    // and is valid while the world keeps this clock.
    clock = fake.get();
    world.SetClock(std::move(fake));
    scene.extra = [this](eng::World& w) {
      eng::SceneObject* menu = w.Find("StartMenu");
      auto* m = w.CreateObject("Earnings", menu)->AddComponent<game::UpgradesManager>();
      m->revenueStep = revenueStep;
      auto track = [&](const char* name, eng::Ref<eng::RectTransform>& button, eng::Ref<eng::Image>& blocker,
                       eng::Ref<eng::Text>& price, eng::Ref<eng::Text>& info) {
        eng::SceneObject* b = w.CreateObject(name, menu);
        b->SetLocalScale(eng::vec3(buttonScale));
        button = b->AddComponent<eng::RectTransform>();
        blocker = w.CreateObject("Blocker", b)->AddComponent<eng::Image>();
        price = w.CreateObject("Price", b)->AddComponent<eng::Text>();
        info = w.CreateObject("Info", b)->AddComponent<eng::Text>();
      };
      track("Upgrade 1", m->upgradeButton1, m->upgradeBlocker1, m->priceDisplay1, m->currentUpgradeInfo1);
      track("Upgrade 2", m->upgradeButton2, m->upgradeBlocker2, m->priceDisplay2, m->currentUpgradeInfo2);
      eng::SceneObject* popUp = w.CreateObject("Offline Earnings", menu);
      popUp->SetActive(popUpShownAtStart);
      m->offlineEarningsPopUpMenu = popUp;
      m->offlineEarningsDisplay = w.CreateObject("Text", popUp)->AddComponent<eng::Text>();
    };
  }

  game::UpgradesManager& earnings() { return *world.FindObjectOfType<game::UpgradesManager>(true); }
  static int money() { return game::MoneyManager::instance->money; }
  bool popUpShown() { return earnings().offlineEarningsPopUpMenu->activeSelf(); }
  bool blocker1() { return earnings().upgradeBlocker1->gameObject()->activeSelf(); }
  bool blocker2() { return earnings().upgradeBlocker2->gameObject()->activeSelf(); }
  // The first start, or a reload.
  void Start() {
    if (world.sceneCount() == 0)
      Begin();
    else
      Reload();
  }
  // Counts back from kNow, not from the clock's present time. A negative value puts the log-in in
  // the future.
  void Away(std::chrono::seconds time) { store.SetString("LastLogIn", eng::FormatLocalTime(kNow - time)); }
  void Reload() {
    world.LoadSceneNow(0);
    world.Frame(kDt);
  }

  // 1 January 2026, 00:00 UTC.
  static constexpr eng::TimePoint kNow = eng::TimePoint{} + std::chrono::hours(24 * (365 * 56 + 14));
  eng::FakeClock* clock = nullptr;
  int revenueStep = 1;
  float buttonScale = 1;
  bool popUpShownAtStart = false;
};

TEST_F(UpgradesManagerTest, TheAbsenceIsPaidInWholeHoursBeyondTheFirstUpToFifty) {
  struct Case {
    std::chrono::seconds away;
    int revenueLevel;
    int earned;       // 0: no award
    long long hours;  // shown in the log
  };
  // The award is the whole hours, at most 50, times the level times revenueStep. The first hour is
  // a threshold and is not deducted: 61 minutes pay 1. For 80 hours at level 4 that is 50 * 4 =
  // 200, while the log still tells 80 hours.
  const Case cases[] = {
      {60min, 1, 0, 0},       // not more than an hour
      {61min, 1, 1, 1},       // one whole hour
      {3h + 59min, 1, 3, 3},  // hours are whole
      {80h, 4, 200, 80},      // at most 50 of them
      {25h, 3, 75, 25},       // the revenue level multiplies
      {-5h, 1, 0, 0},         // a clock moved back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.away.count()) + " s away at level " + std::to_string(c.revenueLevel));
    // Removes the wallet as well, which would otherwise carry the last case's award into this one.
    store.DeleteAll();
    store.SetInt("Upgrade1", c.revenueLevel);
    Away(c.away);
    log.Clear();
    Start();
    EXPECT_EQ(money(), c.earned);
    EXPECT_EQ(popUpShown(), c.earned > 0);
    if (c.earned > 0) {
      EXPECT_TRUE(log.Contains("Offline earnings: " + std::to_string(c.earned) + " (you were away for " +
                               std::to_string(c.hours) + " hours)"));
      EXPECT_EQ(earnings().offlineEarningsDisplay->text,
                "You earned\n<color=yellow>" + std::to_string(c.earned) + "$</color>\nwhile you were\noffline");
      EXPECT_EQ(store.GetString("LastLogIn"), eng::FormatLocalTime(kNow));  // stored with the award
    } else {
      EXPECT_FALSE(log.Contains("Offline earnings"));
      // Without an award the old time stays, so a short absence goes on counting at the next
      // start.
      EXPECT_EQ(store.GetString("LastLogIn"), eng::FormatLocalTime(kNow - c.away));
    }
  }
}

TEST_F(UpgradesManagerTest, NoAwardLeavesAShownPopUpAsItIsButAMissingTimeHidesIt) {
  popUpShownAtStart = true;
  Away(30min);
  Begin();
  EXPECT_TRUE(popUpShown());
  store.DeleteKey("LastLogIn");
  // The rebuilt pop-up starts shown again, so it is the manager that hides it here.
  Reload();
  EXPECT_FALSE(popUpShown());
  EXPECT_EQ(money(), 0);
  EXPECT_FALSE(store.HasKey("LastLogIn"));  // nothing is stored before a quit or a reward
}

TEST_F(UpgradesManagerTest, OneAbsenceIsPaidOnceAcrossReloads) {
  Away(5h);
  Begin();
  EXPECT_EQ(money(), 5);
  for (int i = 0; i < 3; ++i) {
    clock->Advance(1min);
    // The first start stored kNow with its award, so the reloads see 1, 2 and 3 minutes away, far
    // below the hour.
    Reload();
    EXPECT_EQ(money(), 5) << "reload " << i;
    EXPECT_FALSE(popUpShown());
  }
  earnings().TakeReward();
  EXPECT_FALSE(popUpShown());
  EXPECT_EQ(store.GetString("LastLogIn"), eng::FormatLocalTime(kNow + 3min));
}

TEST_F(UpgradesManagerTest, AStoredTimeThatIsNoDateGivesNothingAndHidesThePopUp) {
  // The last two are well formed, but years at either end of the four-digit range are refused like
  // the rest.
  for (const char* stored : {"25/12/2025 10:00:00", "2025-02-31 10:00:00", "2025-13-01 10:00:00", "2025-12-01 10:00",
                             "yesterday", "2025-12-01 24:00:00", "9999-12-31 23:59:59", "0000-01-01 00:00:00"}) {
    SCOPED_TRACE(stored);
    store.SetString("LastLogIn", stored);
    popUpShownAtStart = true;
    log.Clear();
    Start();
    EXPECT_EQ(money(), 0);
    EXPECT_FALSE(popUpShown());
    EXPECT_TRUE(log.Contains(std::string("the stored last log-in \"") + stored + "\" is not a date and time"));
  }
}

TEST_F(UpgradesManagerTest, AHugeAbsenceAndLevelSaturateTheAward) {
  store.SetString("LastLogIn", "1970-01-02 00:00:00");
  store.SetInt("Upgrade1", std::numeric_limits<int>::max());
  // The full product would be 50 * 2147483647 * 1000, far beyond an int, so the award has to stop
  // at the largest int instead of wrapping round.
  revenueStep = 1000;
  Begin();
  EXPECT_EQ(money(), std::numeric_limits<int>::max());
  // From 2 January 1970 to kNow is 20453 days, or 490872 hours. Matching the first digits alone
  // leaves room for the local time zone.
  EXPECT_TRUE(log.Contains("(you were away for 4908"));  // hours since 1970, not limited
  EXPECT_EQ(earnings().priceDisplay1->text, std::to_string(std::numeric_limits<int>::max()));
  EXPECT_EQ(earnings().currentUpgradeInfo1->text, std::to_string(std::numeric_limits<int>::max()) + "$ /hr");
}

TEST_F(UpgradesManagerTest, PricesLabelsAndBlockersFollowTheLevels) {
  Begin();
  EXPECT_EQ(earnings().priceDisplay1->text, "10");
  EXPECT_EQ(earnings().currentUpgradeInfo1->text, "1$ /hr");
  EXPECT_EQ(earnings().priceDisplay2->text, "10");
  EXPECT_EQ(earnings().currentUpgradeInfo2->text, "Level 1");
  EXPECT_TRUE(blocker1());
  EXPECT_TRUE(blocker2());

  // 22 is exactly the first two prices, 10 and 12. After the first purchase 12 remains, which
  // still pays for either upgrade, so having just the price is enough to lift a blocker.
  game::MoneyManager::instance->ChangeMoney(22);
  earnings().Upgrade2();  // 10: wallet 12
  EXPECT_EQ(earnings().priceDisplay2->text, "12");
  EXPECT_EQ(earnings().currentUpgradeInfo2->text, "Level 2");
  EXPECT_FALSE(blocker1());
  EXPECT_FALSE(blocker2());
  earnings().Upgrade2();  // exactly 12: wallet 0, the next 14 cannot be paid
  EXPECT_EQ(money(), 0);
  EXPECT_TRUE(blocker1());
  EXPECT_TRUE(blocker2());
  earnings().Upgrade2();  // nothing
  EXPECT_EQ(store.GetInt("Upgrade2", -1), 3);
  EXPECT_EQ(store.GetInt("Money", -1), 0);

  game::MoneyManager::instance->ChangeMoney(10);
  earnings().Upgrade1();
  EXPECT_EQ(earnings().priceDisplay1->text, "15");
  EXPECT_EQ(earnings().currentUpgradeInfo1->text, "2$ /hr");
  EXPECT_EQ(store.GetInt("Upgrade1", -1), 2);
  // The levels come back from the store and the price is worked out from them: 10, 12 and 14 for
  // levels 1, 2 and 3.
  Reload();
  EXPECT_EQ(earnings().revenueLevel, 2);
  EXPECT_EQ(earnings().upgradeLevel, 3);
  EXPECT_EQ(earnings().priceDisplay2->text, "14");
}

TEST_F(UpgradesManagerTest, StoredLevelsBelowOneReadAsOne) {
  store.SetInt("Upgrade1", -7);
  store.SetInt("Upgrade2", 0);
  Away(10h);
  // Ten hours at level 1 pay 10; a level of -7 taken as it stands would make it -70.
  Begin();
  EXPECT_EQ(earnings().priceDisplay1->text, "10");
  EXPECT_EQ(earnings().priceDisplay2->text, "10");
  EXPECT_EQ(money(), 10);  // never a negative award
}

TEST_F(UpgradesManagerTest, QuittingStoresTheTime) {
  Begin();
  clock->Advance(2h);
  // This start found no stored time and wrote none, so the value checked below has to come from
  // the quit.
  world.NotifyQuit();
  EXPECT_EQ(store.GetString("LastLogIn"), eng::FormatLocalTime(kNow + 2h));
}

TEST_F(UpgradesManagerTest, ThePressEffectRunsInRealTimeBackToTheRestingScale) {
  // A resting scale other than 1 shows that the effect multiplies the button's own scale: 0.8 goes
  // to 0.88, then 0.68, then back to 0.8.
  buttonScale = 0.8f;
  Begin();
  game::MoneyManager::instance->ChangeMoney(10);
  // Game time stands still from here, so the effect can move only if it runs on real time.
  world.SetTimeScale(0);
  earnings().Upgrade1();
  eng::SceneObject* button = earnings().upgradeButton1->gameObject();
  RunSeconds(0.1);
  EXPECT_NEAR(button->localScale().x, 0.8f * 1.1f, 1e-4f);
  RunSeconds(0.1);
  EXPECT_NEAR(button->localScale().x, 0.8f * 0.85f, 1e-4f);
  RunSeconds(0.1);
  EXPECT_FLOAT_EQ(button->localScale().x, 0.8f);
}

}  // namespace
