// The earnings upgrades and the offline earnings as the start menu wires them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/game_manager.h"
#include "core/money_manager.h"
#include "engine/clock.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/world.h"
#include "scenes/planet_world.h"

namespace {

// Drives the start menu with a clock that stands still until a test advances it, then checks the
// wallet, the stored values and the texts on the cards. Stored money, upgrade level and last
// log-in are written before loading, because the payout and the card prices are worked out from
// them. Taps go through the scene's own buttons, and the game state is checked to stay at the
// start, since a tap elsewhere begins play.
constexpr float kStep = 0.02f;
const eng::TimePoint kNow = std::chrono::system_clock::from_time_t(1'800'000'000);

struct PlanetEarningsTest : ::testing::Test, planettest::PlanetWorld {
  eng::FakeClock* clock = nullptr;

  // The world takes ownership of the clock, so the raw pointer is kept first to let a test advance
  // time later. The clock goes in before the scene loads, as the absence is measured against it.
  void Load() {
    auto fake = std::make_unique<eng::FakeClock>(kNow);
    clock = fake.get();
    world.SetClock(std::move(fake));
    LoadPlanet();
    world.Frame(step);
  }
  // Looked up afresh on each call, so it also finds the pop-up of a scene loaded again.
  eng::SceneObject* PopUp() { return world.Find("Canvas")->FindChild("Offline Earnings Pop Up"); }
  eng::SceneObject* Card(const char* name) {
    return world.Find("Canvas")->FindChild("Start Menu")->FindChild("Earnings Upgrades")->FindChild(name);
  }
  static std::string TextOf(eng::SceneObject* card, const char* child) { return card->FindChild(child)->GetComponent<eng::Text>()->text; }
};

}  // namespace

TEST_F(PlanetEarningsTest, AnAbsenceOfThreeHoursPaysOnceAndTheCollectButtonClosesThePopUp) {
  // 181 minutes away count as three whole hours; at level 2 that pays 3 * 2 = 6, and 5 + 6 = 11.
  store.SetString("LastLogIn", eng::FormatLocalTime(kNow - std::chrono::minutes(3 * 60 + 1)));
  store.SetInt("Upgrade1", 2);
  store.SetInt("Money", 5);
  Load();
  ASSERT_TRUE(PopUp()->activeSelf());
  EXPECT_EQ(game::MoneyManager::instance->money, 5 + 3 * 2);
  EXPECT_EQ(store.GetInt("Money", -1), 11);
  EXPECT_NE(PopUp()->FindChild("Card")->FindChild("Amount")->GetComponent<eng::Text>()->text.find("6$"), std::string::npos);

  Tap(PopUp()->FindChild("Card")->FindChild("Collect Button"));
  EXPECT_FALSE(PopUp()->activeSelf());
  EXPECT_EQ(game::GameManager::instance->gameState, game::GameState::Start);  // collecting is not a tap to play
  EXPECT_EQ(store.GetString("LastLogIn", ""), eng::FormatLocalTime(kNow));

  // The next scene start, half an hour on, pays nothing more.
  clock->Advance(std::chrono::minutes(30));
  // Thirty minutes after the renewed log-in time is less than a whole hour, so the wallet stays at
  // 11.
  world.LoadSceneNow(0);
  world.Frame(kStep);
  EXPECT_FALSE(PopUp()->activeSelf());
  EXPECT_EQ(game::MoneyManager::instance->money, 11);
}

// Buying at 10 leaves 15 - 10 = 5 and raises the income to 2$ an hour. The next price of 15 is
// then out of reach, so the blocker appears, and a tap on the blocked level card changes neither
// money nor level.
TEST_F(PlanetEarningsTest, TheEarningsCardSellsALevelAndTheCardTheWalletCannotPayIsBlocked) {
  store.SetInt("Money", 15);
  Load();
  EXPECT_FALSE(PopUp()->activeSelf());  // no stored time: nothing to pay
  eng::SceneObject* revenue = Card("Earnings Card");
  eng::SceneObject* level = Card("Level Card");
  EXPECT_EQ(TextOf(revenue, "Info"), "1$ /hr");
  EXPECT_EQ(TextOf(revenue, "Price"), "10");
  EXPECT_FALSE(revenue->FindChild("Blocker")->activeSelf());

  Tap(revenue);
  EXPECT_EQ(game::MoneyManager::instance->money, 5);
  EXPECT_EQ(store.GetInt("Upgrade1", -1), 2);
  EXPECT_EQ(TextOf(revenue, "Info"), "2$ /hr");
  EXPECT_EQ(TextOf(revenue, "Price"), "15");
  EXPECT_TRUE(revenue->FindChild("Blocker")->activeSelf());
  EXPECT_TRUE(level->FindChild("Blocker")->activeSelf());
  EXPECT_EQ(game::GameManager::instance->gameState, game::GameState::Start);

  Tap(level);
  EXPECT_EQ(game::MoneyManager::instance->money, 5);
  EXPECT_EQ(TextOf(level, "Info"), "Level 1");
}
