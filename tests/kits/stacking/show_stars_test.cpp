/*
 * Counts the "Show" triggers each star's animator receives after SetStars. The first star fires
 * within the call itself and the others as frames pass, so the tests read the counts between timed
 * runs.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "kits/stacking/show_stars.h"
#include "stacking_scene.h"

using namespace game;
using stackingtest::StackingTest;

namespace {

class ShowStarsTest : public StackingTest {
 protected:
  void Begin(int count) {
    stars = world.CreateObject("Stars")->AddComponent<ShowStars>();
    for (int i = 0; i < count; ++i)
      stars->stars.push_back(world.CreateObject("Star", stars->gameObject())->AddComponent<eng::Animator>());
    Frame();
  }
  int Shown(int i) const { return stars->stars[i]->TriggerCount("Show"); }
  ShowStars* stars = nullptr;
};

}  // namespace

// Stars come every 0.3 s of real time, also while the game is paused: the third 0.6 s after the
// first.
TEST_F(ShowStarsTest, StarsComeOneByOneOnRealTime) {
  Begin(4);
  world.SetTimeScale(0);
  stars->SetStars(3);
  EXPECT_EQ(Shown(0), 1);
  EXPECT_EQ(Shown(1), 0);
  RunSeconds(0.3);
  EXPECT_EQ(Shown(1), 1);
  EXPECT_EQ(Shown(2), 0);
  RunSeconds(0.3);
  EXPECT_EQ(Shown(2), 1);
  RunSeconds(1);
  EXPECT_EQ(Shown(3), 0);
}

TEST_F(ShowStarsTest, MoreStarsThanThereAreShowsAllOfThemAndANewCallReplacesTheSequence) {
  Begin(2);
  stars->SetStars(5);
  EXPECT_TRUE(log.Contains("ShowStars has 2 stars; 5 were asked for"));
  RunSeconds(0.3);
  // By now both stars have shown once. The new call shows star 0 again, which gives 2 and 1, and
  // the long run after it would expose any remainder of the old sequence.
  stars->SetStars(1);
  RunSeconds(1);
  EXPECT_EQ(Shown(0), 2);
  EXPECT_EQ(Shown(1), 1);
}
