// The flight: the timing game's bars and taps, the dropped stages, the win and the failure.
#include <gtest/gtest.h>

#include <cmath>

#include "rocket/rocket_scene.h"

using namespace test_rocket;
using game::GameState;

TEST_F(RocketTest, ATapAboveTheZoneFailsAndOneAtTheZonesTopSucceeds) {
  const struct {
    const char* name;
    float aboveZone;  // bar ratio minus the zone's share
    bool good;
  } cases[] = {{"above", 0.01f, false}, {"at the top", 0, true}, {"inside", -0.1f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch();
    game::TapToBoost& t = tap();
    int goodTaps = 0, failures = 0;
    t.goodTapEvent.Subscribe([&] { ++goodTaps; });
    t.failedEvent.Subscribe([&] { ++failures; });
    t.barRatio = t.thresholdRatio + c.aboveZone;
    t.Tap();
    EXPECT_EQ(t.failed(), !c.good);
    EXPECT_EQ(goodTaps, c.good ? 1 : 0);
    EXPECT_EQ(failures, c.good ? 0 : 1);
    EXPECT_EQ(rocket().ModulesLeft(), c.good ? 4 : 5);
    EXPECT_EQ(rocket().stopped, !c.good);
  }
}

// Without a tap the first bar runs out after totalTime / firstRoundTimerSpeed of game time, and
// the game is lost a second of real time later.
TEST_F(RocketTest, NoTapFailsWhenTheBarRunsOut) {
  for (float speed : {1.0f, 4.0f}) {
    SCOPED_TRACE(speed);
    tapSettings.firstRoundTimerSpeed = speed;
    Launch();
    const double failedAfter = RunUntil([this] { return tap().failed(); }, 5);
    EXPECT_NEAR(failedAfter, tapSettings.totalTime / speed, 2.5 * kDt);
    RunSeconds(0.9);
    EXPECT_EQ(gm().CurrentGameState(), GameState::Play);
    RunSeconds(0.2);
    EXPECT_EQ(gm().CurrentGameState(), GameState::GameOver);
  }
}

TEST_F(RocketTest, FourGoodTapsDropFourStagesAndWinThreeSecondsLater) {
  Launch();
  std::vector<eng::Ref<eng::SceneObject>> dropped;
  for (int i = 0; i < 4; ++i) {
    dropped.emplace_back(rocket().GetLastModuleTransform());
    GoodTap();
    EXPECT_EQ(rocket().ModulesLeft(), 4 - i);
    if (i < 3) {
      EXPECT_EQ(followed(), rocket().GetLastModuleTransform());
    }
  }
  EXPECT_TRUE(tap().finished());
  EXPECT_EQ(rocket().gameObject()->childCount(), 1);
  for (const auto& module : dropped) {
    ASSERT_TRUE(module);
    EXPECT_EQ(module->parent(), nullptr);
    EXPECT_NE(module->GetComponent<eng::Rigidbody>(), nullptr);
  }
  EXPECT_EQ(cameras().currentCamera, 4);
  ASSERT_NE(followed(), nullptr);
  EXPECT_EQ(followed()->name, "Finish Camera Target");
  const float parkedAt = followed()->position().y;
  EXPECT_GT(dropped[0]->GetComponent<eng::Rigidbody>()->velocity().x, 0) << "pushed away along the drop force";

  const float height = rocket().gameObject()->position().y;
  RunSeconds(2.9);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Play);
  RunSeconds(0.2);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Win);
  // It keeps climbing, no faster than its top speed, while the camera stays parked.
  EXPECT_GT(rocket().gameObject()->position().y, height + 5);
  EXPECT_LE(rocket().speed, rocket().maxSpeed + rocket().acceleration * 0.02f);
  EXPECT_EQ(followed()->position().y, parkedAt);

  // With the capsule alone nothing more drops, but its engine starts again.
  game::Thruster& capsule = *rocket().GetLastModuleThruster();
  const long long plays = capsule.thrusterFX->playCount();
  rocket().DropModule();
  EXPECT_EQ(rocket().ModulesLeft(), 1);
  EXPECT_EQ(rocket().gameObject()->childCount(), 1);
  EXPECT_EQ(capsule.thrusterFX->playCount(), plays + 1);
}

// A quick second tap during the pause drops the next stage too; the pause step left behind by
// the last good taps draws no bar that could run out after the flight was won.
TEST_F(RocketTest, DoubleTapsDropTwoStagesAndLeaveNoBarBehind) {
  tapSettings.timerSpeed = 4;  // a stray bar would run out, and lose, before the win
  Launch();
  GoodTap();
  Press();
  EXPECT_EQ(rocket().ModulesLeft(), 3);
  GoodTap();
  Press();
  EXPECT_EQ(rocket().ModulesLeft(), 1);
  EXPECT_TRUE(tap().finished());
  RunSeconds(5);
  EXPECT_FALSE(tap().failed());
  EXPECT_FALSE(rocket().stopped);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Win);
}

// Pressing the pause button, or pressing while the game is paused, is no boost tap.
TEST_F(RocketTest, APressOnAButtonOrWhilePausedIsNoTap) {
  for (bool onButton : {true, false}) {
    SCOPED_TRACE(onButton ? "pause button" : "paused");
    Launch();
    if (onButton) {
      Press(flowtest::kOnButton);
      world.Frame(kDt);  // the click
      ASSERT_EQ(world.timeScale(), 0) << "the pause button was not pressed";
    } else {
      gm().Pause();
      Press();
    }
    const float timer = tap().timer;
    RunSeconds(0.5);
    EXPECT_FALSE(tap().failed());
    EXPECT_EQ(tap().timer, timer);
    gm().Continue();
    Press();  // the bar is still far above the zone
    EXPECT_TRUE(tap().failed());
  }
}

// A dropped stage is pushed along the normalised drop force and spun by the drop torque; a zero
// direction pushes and spins it not at all.
TEST_F(RocketTest, ADroppedStageTakesItsImpulseAndAZeroDirectionNone) {
  const struct {
    eng::vec3 force, torque;
  } cases[] = {{eng::vec3(2, 0, 0), eng::vec3(0, 0, 1)}, {eng::vec3(0), eng::vec3(0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.force.x);
    Launch();
    rocket().moduleDroppedForce = c.force;
    rocket().moduleDroppedTorque = c.torque;
    eng::Ref<eng::SceneObject> module = rocket().GetLastModuleTransform();
    GoodTap();
    world.RunFrames(5, kDt);
    ASSERT_TRUE(module);
    const auto* body = module->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    const eng::vec3 v = body->velocity(), w = body->angularVelocity();
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(w.z));
    if (c.force.x > 0) {
      EXPECT_GT(v.x, 0);
      EXPECT_GT(w.z, 0);
    } else {
      EXPECT_EQ(v.x, 0);
      EXPECT_EQ(w.z, 0);
    }
    EXPECT_LT(v.y, 0) << "it falls under gravity";
  }
}

// A bar drawn with no length is drawn 0.05 bar seconds long; its zone is then the whole bar.
TEST_F(RocketTest, AZeroLengthBarIsDrawnAtTheShortestLength) {
  tapSettings.totalTime = 0;
  Launch();
  EXPECT_EQ(tap().totalTime, game::TapToBoost::kMinTotalTime);
  EXPECT_TRUE(std::isfinite(tap().thresholdRatio));
  Press();
  EXPECT_FALSE(tap().failed());
  EXPECT_EQ(rocket().ModulesLeft(), 4);
}

TEST_F(RocketTest, AFailedTapBlowsUpTheBottomStageAndEndsTheTapGame) {
  Launch();
  game::Thruster& engine = *rocket().GetLastModuleThruster();
  Press();
  ASSERT_TRUE(tap().failed());
  const eng::vec3 bottom = rocket().GetLastModuleTransform()->position();
  EXPECT_EQ(explosions, 1);
  eng::SceneObject* explosion = world.Find("Explosion");
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->position(), bottom);
  EXPECT_FALSE(game::GameplayLoop::instance->tapController->activeSelf());
  EXPECT_FALSE(engine.thrusterFX->isPlaying());
  EXPECT_TRUE(rocket().stopped);
  auto* box = rocket().gameObject()->GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->size().y, 2.0f * 4 + 2, 1e-3f) << "the box covers every part";
  ASSERT_NE(rocket().gameObject()->GetComponent<eng::Rigidbody>(), nullptr);

  const float height = rocket().gameObject()->position().y;
  Press();
  RunSeconds(1.1);
  EXPECT_EQ(gm().CurrentGameState(), GameState::GameOver);
  EXPECT_EQ(rocket().ModulesLeft(), 5);
  EXPECT_EQ(explosions, 1);
  EXPECT_LT(rocket().gameObject()->position().y, height) << "it falls";
}
