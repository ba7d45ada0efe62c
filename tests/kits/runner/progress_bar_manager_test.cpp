/*
 * Checks the race bar, which turns the distance left to the finish into a fill amount and into
 * marker positions. MakeBar sets up a course 10 long and runs one frame, in which the bar measures
 * its starting distance. The tests then move the player, run another frame and read the bar again.
 */
#include "kits/runner/progress_bar_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runner_scene.h"

using game::ProgressBarManager;
using runnertest::RunnerTest;

namespace {

struct RaceBarTest : RunnerTest {
  // The player at the origin, the finish 10 ahead, rivals at the given z, markers from 0 to 200.
  ProgressBarManager* MakeBar(std::vector<float> botZ, int markers) {
    world.BeginBuild();
    player = world.CreateObject("Leader");
    player->tag = "Player";
    // The bar is not handed the player, the finish or the rivals, so it depends on these tags to
    // find them.
    world.CreateObject("Finish")->tag = "FinishLine";
    world.FindWithTag("FinishLine")->SetPosition({0, 0, 10});
    for (float z : botZ) {
      eng::SceneObject* bot = world.CreateObject("Bot");
      bot->tag = "Bot";
      bot->SetPosition({2, 0, z});
      bots.push_back(bot);
    }
    eng::SceneObject* o = world.CreateObject("Race Bar");
    auto* bar = o->AddComponent<ProgressBarManager>();
    bar->progressFill = world.CreateObject("Fill", o)->AddComponent<eng::Image>();
    // Starts at a value that no test expects, so a fill of 0 after the first frame shows that the
    // bar has written it.
    bar->progressFill->fillAmount = 0.3f;
    bar->playerIndicator = world.CreateObject("You", o)->AddComponent<eng::RectTransform>();
    for (int i = 0; i < markers; ++i) {
      eng::SceneObject* m = world.CreateObject("Rival", o);
      bar->botIndicators.emplace_back(m->AddComponent<eng::RectTransform>());
      // Markers begin hidden, so one that is active later was switched on by the bar for a rival.
      m->SetActive(false);
    }
    bar->minPosX = 0;
    bar->maxPosX = 200;
    world.EndBuild();
    world.Frame(kDt);
    return bar;
  }
  eng::SceneObject* player = nullptr;
  std::vector<eng::SceneObject*> bots;
};

}  // namespace

TEST_F(RaceBarTest, TheBarFillsWithTheStraightDistanceCoveredAndTheMarkersSlide) {
  ProgressBarManager* bar = MakeBar({5, -4}, 2);
  EXPECT_FLOAT_EQ(bar->maxDistance, 10);
  EXPECT_FLOAT_EQ(bar->progressFill->fillAmount, 0);
  EXPECT_FLOAT_EQ(bar->playerIndicator->anchoredPosition.x, 0);
  EXPECT_TRUE(bar->botIndicators[0]->gameObject()->activeSelf());
  // The second rival starts further back than the player did: held at the start.
  EXPECT_FLOAT_EQ(bar->botIndicators[1]->anchoredPosition.x, 0);
  player->SetPosition({0, 0, 5});
  world.Frame(kDt);
  // 5 of 10 remain, so progress is 0.5 and the marker stands halfway between 0 and 200.
  EXPECT_FLOAT_EQ(bar->progressFill->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(bar->playerIndicator->anchoredPosition.x, 100);
  // The rival is 2 to the side and 5 short of the finish: sqrt(29) is about 5.39, progress about
  // 0.46 and the marker near 92. Counting z alone would give 100.
  const float botProgress = 1 - std::sqrt(4.0f + 25.0f) / 10;
  EXPECT_NEAR(bar->botIndicators[0]->anchoredPosition.x, 200 * botProgress, 1e-3);
}

TEST_F(RaceBarTest, RunningPastTheFinishEmptiesTheBarAgainUnlessThePlayerFinished) {
  ProgressBarManager* bar = MakeBar({}, 0);
  player->SetPosition({0, 0, 14});
  world.Frame(kDt);
  // Distance has no sign: 4 past the finish reads like 4 before it, 1 - 4 / 10.
  EXPECT_FLOAT_EQ(bar->progressFill->fillAmount, 0.6f);
  player->SetPosition({0, 0, 10});
  world.Frame(kDt);
  // From this call on the bar stays full. Without it, the player at 16 would bring the fill down
  // to 0.4.
  bar->PlayerFinished();
  player->SetPosition({0, 0, 16});
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(bar->progressFill->fillAmount, 1);
  EXPECT_FLOAT_EQ(bar->playerIndicator->anchoredPosition.x, 200);
}

TEST_F(RaceBarTest, MoreRivalsThanMarkersAndAStartOnTheFinishAreSafe) {
  ProgressBarManager* bar = MakeBar({1, 2, 3}, 1);
  // The shortage is logged, and the rivals beyond the first go without a marker.
  EXPECT_TRUE(log.Contains("1 rival markers for 3 rivals"));
  world.RunFrames(2, kDt);
  EXPECT_TRUE(bar->botIndicators[0]->gameObject()->activeSelf());
  // A start on the finish line: nothing to cover, the bar is full rather than undefined.
  bar->maxDistance = 0;
  // The zero set by hand would be the divisor of the progress, so this frame shows that it is
  // handled before the fill and the marker are written.
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(bar->progressFill->fillAmount, 1);
  EXPECT_FALSE(std::isnan(bar->playerIndicator->anchoredPosition.x));
}
