/*
 * Follows points from AddScore to the coin balance in the store. Points and a bonus collect in the
 * manager until DisplayScore writes the result texts, adds both to the balance and sets the score
 * back to 0. The tests cover repeated showings, the ends of the int range and the pop-up that
 * AddScore puts under the canvas.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/text.h"
#include "kits/stacking/score_manager.h"
#include "kits/stacking/score_pop_up.h"
#include "kits/stacking/score_pop_up_value_setter.h"
#include "stacking_scene.h"

using namespace game;
using stackingtest::StackingTest;

namespace {

class ScoreManagerTest : public StackingTest {
 protected:
  // Called by each test instead of running as SetUp, because the stored balance must be in place
  // before the manager starts and reads it.
  void Begin() {
    eng::SceneObject* managers = world.CreateObject("Managers");
    score = managers->AddComponent<ScoreManager>();
    score->winDisplayScore = Element("WinScore")->AddComponent<eng::Text>();
    score->failDisplayScore = Element("FailScore")->AddComponent<eng::Text>();
    score->displayCoins = Element("Coins")->AddComponent<eng::Text>();
    score->canvas = canvas;
    score->scorePopUpTemplate = eng::Template("PopUp", [](eng::SceneObject& root) {
      root.AddComponent<eng::RectTransform>();
      auto* label = root.AddComponent<eng::Text>();
      root.AddComponent<ScorePopUp>();
      root.AddComponent<ScorePopUpValueSetter>()->scorePopUpDisplay = label;
    });
    Frame();
  }
  ScoreManager* score = nullptr;
};

}  // namespace

TEST_F(ScoreManagerTest, DisplayScoreWritesBothTextsAndBanksScoreAndBonus) {
  struct Case {
    int bonus;
    std::string win;
    int coins;
  };
  // The points are 7 + 5 = 12. Without a bonus 3 coins become 15; with a bonus of 5 they become
  // 20. Only the win text shows the bonus, but it is banked all the same.
  const Case cases[] = {{0, "<color=white>+12</color>", 3 + 12}, {5, "<color=white>+12</color> +5", 3 + 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonus);
    store.SetInt("Coins", 3);
    Begin();
    EXPECT_EQ(score->displayCoins->text, "3");
    score->AddScore(7);
    score->AddScore(5);
    score->SetBonus(c.bonus);
    EXPECT_EQ(score->TotalScore(), 12 + c.bonus);
    score->DisplayScore();
    EXPECT_EQ(score->winDisplayScore->text, c.win);
    EXPECT_EQ(score->failDisplayScore->text, "+12");
    EXPECT_EQ(score->coins, c.coins);
    EXPECT_EQ(store.GetInt("Coins"), c.coins);
    EXPECT_EQ(score->score, 0);
    world.Destroy(score->gameObject());
    Frame();
  }
}

// A second showing of the screens in one level banks new points, never the bonus again.
TEST_F(ScoreManagerTest, BonusIsBankedOncePerLevel) {
  Begin();
  score->AddScore(4);
  score->SetBonus(10);
  score->DisplayScore();
  EXPECT_EQ(store.GetInt("Coins"), 14);
  score->DisplayScore();
  EXPECT_EQ(store.GetInt("Coins"), 14);
  EXPECT_EQ(score->winDisplayScore->text, "<color=white>+0</color>") << "the text shows only what was banked";
  // The bonus of this level is already banked, so the new 20 is ignored and only the one point
  // counts: 14 + 1 = 15.
  score->SetBonus(20);
  score->AddScore(1);
  score->DisplayScore();
  EXPECT_EQ(store.GetInt("Coins"), 15);
}

TEST_F(ScoreManagerTest, CountsStopAtTheEndsOfTheRangeAndAStoredNegativeBalanceReadsZero) {
  store.SetInt("Coins", -40);
  Begin();
  EXPECT_EQ(score->coins, 0);
  score->AddScore(INT_MAX);
  // The second call would overflow an int; the score must stay at the limit instead, and so must
  // the total with the bonus and the balance with the 3 values summed.
  score->AddScore(INT_MAX);
  EXPECT_EQ(score->score, INT_MAX);
  score->SetBonus(INT_MAX);
  EXPECT_EQ(score->TotalScore(), INT_MAX);
  score->DisplayScore();
  EXPECT_EQ(store.GetInt("Coins"), INT_MAX);
  score->AddScore(INT_MIN);
  score->AddScore(INT_MIN);
  EXPECT_EQ(score->score, INT_MIN);
  // INT_MAX + INT_MIN is -1, just below zero, so the balance is stored as 0.
  score->DisplayScore();
  EXPECT_EQ(store.GetInt("Coins"), 0) << "the balance never goes below 0";
}

TEST_F(ScoreManagerTest, AddScoreFloatsAPopUpShowingThePointsUnderTheCanvas) {
  Begin();
  // The canvas already holds the result texts, so the pop-up is found as the child after those
  // counted here.
  const int before = canvas->childCount();
  score->AddScore(3);
  ASSERT_EQ(canvas->childCount(), before + 1);
  eng::SceneObject* popUp = canvas->GetChild(before);
  EXPECT_EQ(popUp->GetComponent<eng::Text>()->text, "+3");
  RunSeconds(1.1);
  EXPECT_EQ(canvas->childCount(), before) << "the pop-up is gone after its lifetime";
}

TEST(ScorePopUpValueSetterTest, SignOfTheShownNumber) {
  eng::World world;
  eng::SceneObject* popUp = world.CreateObject("PopUp");
  auto* setter = popUp->AddComponent<ScorePopUpValueSetter>();
  setter->scorePopUpDisplay = popUp->AddComponent<eng::Text>();
  // Zero has no sign, and only positive numbers get a plus. INT_MIN has no positive counterpart in
  // an int, so a setter that negated the value to build the text would overflow.
  const std::pair<int, std::string> cases[] = {{0, "0"}, {-3, "-3"}, {4, "+4"}, {INT_MIN, "-2147483648"}};
  for (const auto& [value, shown] : cases) {
    setter->Set(value);
    EXPECT_EQ(setter->scorePopUpDisplay->text, shown);
  }
  setter->Set(std::string("x2"));
  EXPECT_EQ(setter->scorePopUpDisplay->text, "x2");
}
