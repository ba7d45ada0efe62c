#include "kits/runner/formation_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "runner_scene.h"

using game::FormationEntity;
using game::FormationManager;
using runnertest::RunnerTest;

TEST(FormationRows, RowsWidenByOneAndTheLastRowsTakeWhatIsLeft) {
  struct Case {
    int n, minRow, maxRow;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {1, 1, 5, {1}},
      {2, 1, 5, {1, 1}},
      {4, 1, 5, {1, 2, 1}},
      {6, 1, 5, {1, 2, 2, 1}},
      {7, 1, 5, {1, 2, 3, 1}},
      {10, 1, 5, {1, 2, 3, 4}},
      {12, 1, 5, {1, 2, 3, 3, 3}},
      {15, 1, 5, {1, 2, 3, 4, 5}},
      {16, 1, 5, {1, 2, 3, 4, 5, 1}},
      {20, 1, 5, {1, 2, 3, 4, 4, 4, 2}},
      {14, 2, 4, {2, 3, 4, 5}},  // a larger minimum lets rows grow past the maximum
      {0, 1, 5, {}},
      {-3, 1, 5, {}},
      // A minimum of no followers, or a maximum of none, still uses one up per row.
      {3, 0, 5, {1, 2}},
      {3, -4, 5, {1, 2}},
      {3, 1, 0, {1, 1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormationManager::RowLengths(c.n, c.minRow, c.maxRow), c.rows) << c.n << " followers, rows " << c.minRow << ".." << c.maxRow;
}

TEST(FormationRows, ARowOfThreeOneApartStandsAtMinusOneZeroAndOne) {
  EXPECT_FLOAT_EQ(FormationManager::PlaceX(0, 3, 1), -1);
  EXPECT_FLOAT_EQ(FormationManager::PlaceX(1, 3, 1), 0);
  EXPECT_FLOAT_EQ(FormationManager::PlaceX(2, 3, 1), 1);
}

TEST_F(RunnerTest, TheCrowdStandsInItsRowsBehindTheLeaderAndShowsItsNumber) {
  FormationManager* f = MakeCrowd(10, 4);
  ASSERT_EQ(f->entities.size(), 10u);
  EXPECT_EQ(ActiveFollowers(*f), 4);
  EXPECT_EQ(f->counter->text, "4");
  ASSERT_EQ(f->formationRows.size(), 3u);
  EXPECT_EQ(f->currentLargestRow, 2);
  world.RunFrames(3, kDt);
  // [1, 2, 1]: row r at z = -r, the pair of row 1 at x = -0.5 and 0.5.
  const eng::vec3 expected[] = {{0, 0, 0}, {-0.5f, 0, -1}, {0.5f, 0, -1}, {0, 0, -2}};
  for (int i = 0; i < 4; ++i) {
    const eng::vec3 p = f->entities[static_cast<std::size_t>(i)]->gameObject()->position();
    EXPECT_NEAR(p.x, expected[i].x, 1e-4) << "follower " << i;
    EXPECT_NEAR(p.z, expected[i].z, 1e-4) << "follower " << i;
  }
}

TEST_F(RunnerTest, EachRowFollowsTheLeaderLaterUpToTheLastLaggingRow) {
  // One follower per row, so follower r stands in row r.
  FormationManager* f = MakeCrowd(10, 10, 1, 1);
  f->lagTime = 0.1f;
  world.RunFrames(40, kDt);  // every queued place has come due
  const double movedAt = world.time().time;
  f->gameObject()->SetPosition({1, 0, 0});
  std::vector<double> followedAfter(10, -1);
  for (int frame = 0; frame < 60; ++frame) {
    world.Frame(kDt);
    for (std::size_t r = 0; r < 10; ++r)
      if (followedAfter[r] < 0 && f->entities[r]->targetPos.x > 0.5f) followedAfter[r] = world.time().time - movedAt;
  }
  // The place asked for in the frame of the move is taken lag seconds later, within a step.
  const double lags[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.8};
  for (std::size_t r = 0; r < 10; ++r) EXPECT_NEAR(followedAfter[r], lags[r] + kDt, kDt + 1e-6) << "row " << r;
}

TEST_F(RunnerTest, RemovingEveryFollowerEndsTheLevelAndHidesTheCounterWithoutRebuilding) {
  FormationManager* f = MakeCrowd(10, 6);
  const std::size_t rows = f->formationRows.size();
  f->Add(-f->GetCount());
  EXPECT_EQ(f->GetCount(), 0);
  EXPECT_EQ(ActiveFollowers(*f), 0);
  EXPECT_EQ(gm->CurrentGameState(), game::GameState::GameOver);
  EXPECT_FALSE(f->canvas->activeSelf());
  EXPECT_EQ(f->formationRows.size(), rows);
}

TEST_F(RunnerTest, TheCrowdNeverOutgrowsItsPoolNorOverflows) {
  FormationManager* f = MakeCrowd(10, 3);
  f->SetCount(1000);
  EXPECT_EQ(f->GetCount(), 10);
  f->Add(std::numeric_limits<int>::max());
  f->Add(std::numeric_limits<std::int64_t>::max() / 2);
  EXPECT_EQ(f->GetCount(), 10);
  EXPECT_EQ(ActiveFollowers(*f), 10);
  // Followers killed for good leave the pool: the crowd stays within what is left.
  for (int i = 0; i < 3; ++i) f->entities.front()->DestroyEntity();
  EXPECT_EQ(f->GetCount(), 7);
  EXPECT_EQ(f->entities.size(), 7u);
  f->SetCount(10);
  EXPECT_EQ(f->GetCount(), 7);
  EXPECT_EQ(f->counter->text, "7");
  f->SetCount(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(f->GetCount(), 0);
  EXPECT_EQ(gm->CurrentGameState(), game::GameState::GameOver);
}

TEST_F(RunnerTest, AKilledFollowerLeavesTheCrowdOnceAndTheRowsStay) {
  FormationManager* f = MakeCrowd(10, 4);
  FormationEntity* victim = f->entities[1].get();
  victim->DestroyEntity();
  victim->DestroyEntity();
  EXPECT_EQ(f->GetCount(), 3);
  EXPECT_FALSE(victim->gameObject()->activeSelf());
  EXPECT_EQ(f->formationRows.size(), 3u);
  EXPECT_EQ(gm->CurrentGameState(), game::GameState::Play);
  world.RunFrames(5, kDt);  // the rows skip the switched-off follower
}

TEST_F(RunnerTest, SlideKeepsTheWholeCrowdWithinTheBounds) {
  FormationManager* f = MakeCrowd(20, 10);  // [1, 2, 3, 4]: 3 wide with a gap of 1
  f->defaultMinX = -3;
  f->defaultMaxX = 3;
  f->swerveSpeed = 1000;
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(f->maxX, 1.5f);
  EXPECT_FLOAT_EQ(f->minX, -1.5f);
  f->Slide({1, 0, 0});
  EXPECT_FLOAT_EQ(f->gameObject()->position().x, 1.5f);
  f->Slide({-1, 0, 0});
  EXPECT_FLOAT_EQ(f->gameObject()->position().x, -1.5f);
  // Bounds narrower than the crowd: it runs in their middle.
  f->defaultMinX = f->defaultMaxX = 0.5f;
  world.Frame(kDt);
  f->Slide({1, 0, 0});
  EXPECT_FLOAT_EQ(f->gameObject()->position().x, 0.5f);
}

TEST_F(RunnerTest, TheDeveloperKeysHalveAndDoubleTheCrowd) {
  FormationManager* f = MakeCrowd(20, 5);
  world.input().KeyDown("a");
  world.Frame(kDt);
  EXPECT_EQ(f->GetCount(), 5) << "a player's stray key changed the crowd";
  world.input().KeyUp("a");
  world.Frame(kDt);
  world.input().SetDeveloperKeys(true);
  world.input().KeyDown("a");
  world.Frame(kDt);
  EXPECT_EQ(f->GetCount(), 2);
  world.input().KeyUp("a");
  world.input().KeyDown("d");
  world.Frame(kDt);
  EXPECT_EQ(f->GetCount(), 4);
}

TEST_F(RunnerTest, TheCounterPanelFollowsTheCrowdButTrailsTheLeaderAtMostItsLimit) {
  FormationManager* f = MakeCrowd(20, 15, 1, 5);  // rows down to z = -4
  f->canvasOffset = {0, 2, 0};
  f->canvasMaxPositionZ = 1;
  world.RunFrames(3, kDt);
  const eng::vec3 p = f->canvas->position();
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, -1, 1e-4);  // the average z is further back than 1 behind the leader
}

TEST_F(RunnerTest, JitterMovesEachPlaceByAtMostTheNoiseStrength) {
  FormationManager* f = MakeCrowd(30, 1);
  f->noiseStrength = 0.2f;
  f->SetCount(15);
  for (const auto& row : f->formationRows)
    for (int k = 0; k < row.length; ++k) {
      const eng::vec3 offset = row.positions[static_cast<std::size_t>(k)] - eng::vec3(FormationManager::PlaceX(k, row.length, 1), 0, 0);
      EXPECT_LE(glm::length(offset), 0.2f + 1e-5f);
      EXPECT_GE(glm::length(offset), 0.2f * 0.05f - 1e-5f);
    }
}

TEST_F(RunnerTest, AFollowerTurnsOnlyWhenMoreThanATenthToTheSide) {
  FormationManager* f = MakeCrowd(2, 1);
  FormationEntity* e = f->entities[0].get();
  e->swerveSpeed = 0;  // stays where it is, so the gap to its target stays
  e->rotationSpeed = 100;  // 2 degrees a step
  e->rightSwerveRotY = 30;
  e->leftSwerveRotY = -30;
  struct Case {
    float dx, yaw;
  };
  for (const Case c : {Case{0.05f, 0}, Case{0.2f, 30}, Case{-0.2f, -30}, Case{-0.05f, 0}}) {
    f->SetEnabled(false);  // no new places from the leader
    e->targetPos = e->gameObject()->position() + eng::vec3(c.dx, 0, 0);
    world.RunFrames(40, kDt);
    EXPECT_NEAR(e->currentRotY, c.yaw, 2.01f) << "dx " << c.dx;
    EXPECT_FLOAT_EQ(e->targetRotY, c.yaw) << "dx " << c.dx;
  }
}
