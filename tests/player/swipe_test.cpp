/*
 * Plays whole touches and checks that a drag moves the Motor's object by one fixed step along a
 * world axis. The fixture wires a Swipe to the Motor on another object and adds a button that
 * covers one screen corner. Tests press, move and release with frames in between, then compare the
 * mover's position or the log.
 */
#include "player/swipe.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/ui.h"
#include "engine/ui_system.h"
#include "engine/world.h"
#include "player/motor.h"

using namespace eng;
using game::Motor;
using game::Swipe;

namespace {

constexpr float kDt = 0.02f;

class SwipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.AddSystem<UISystem>(world);
    world.AddSystem<TweenSystem>(world);
    world.BeginBuild();
    mover = world.CreateObject("Mover");
    auto* motor = mover->AddComponent<Motor>();
    swipe = world.CreateObject("Swipe")->AddComponent<Swipe>();
    swipe->motor = motor;
    // The length of each step, whatever the length of the drag.
    swipe->moveDistance = 2;
    // An interface element at the top left: x 0..100, y 860..960.
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* rect = world.CreateObject("Button", canvas)->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = vec2(0, 1);
    rect->pivot = vec2(0, 1);
    rect->sizeDelta = vec2(100);
    rect->gameObject()->AddComponent<Image>();
    world.EndBuild();
    world.Frame(kDt);
  }

  // A touch from `from` dragged to `to` and held there for a second, then dragged on
  // (`dragOn`) and released.
  void Touch(vec2 from, vec2 to, bool dragOn) {
    world.input().PointerDown(from);
    // This frame lets the press register at `from` before the pointer moves on.
    world.Frame(kDt);
    world.input().PointerMove(to);
    world.RunFrames(50, kDt);
    if (dragOn) {
      // A drag of (40, 10) from (270, 480) reaches (310, 490) and then goes on to (430, 520).
      world.input().PointerMove(to + (to - from) * 3.0f);
      world.RunFrames(10, kDt);
    }
    world.input().PointerUp();
    world.Frame(kDt);
  }

  World world;
  SceneObject* mover = nullptr;
  Swipe* swipe = nullptr;
};

void ExpectNear(vec3 actual, vec3 expected) {
  EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

}  // namespace

TEST_F(SwipeTest, EachTouchMakesOneStepAlongTheNearestWorldAxis) {
  struct Case {
    vec2 drag;
    vec3 step;
  };
  // Screen y becomes world z. The larger part of the drag picks the axis: 30 beats 25, so (-30,
  // 25) goes left. (6, 6) is about 8.5 px long.
  const Case cases[] = {
      {vec2(40, 10), vec3(2, 0, 0)},   {vec2(-30, 25), vec3(-2, 0, 0)}, {vec2(5, 60), vec3(0, 0, 2)},
      {vec2(20, -20), vec3(0, 0, -2)},  // a tie goes to forward or back
      {vec2(6, 6), vec3(0)},            // shorter than 10 px
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    const vec3 before = mover->position();
    // Once the step is made, dragging on changes nothing.
    Touch(vec2(270, 480), vec2(270, 480) + c.drag, c.step != vec3(0));
    ExpectNear(mover->position(), before + c.step);
  }
}

TEST_F(SwipeTest, StepTakesHalfASecond) {
  world.input().PointerDown(vec2(270, 480));
  world.Frame(kDt);
  world.input().PointerMove(vec2(400, 480));
  world.Frame(kDt);
  world.RunFrames(12, kDt);  // 0.24 s
  EXPECT_GT(mover->position().x, 0.1f);
  EXPECT_LT(mover->position().x, 1.99f);
  // With the frame that saw the move, 27 frames or 0.54 s have passed, while the finger is still
  // down.
  world.RunFrames(14, kDt);  // past 0.5 s
  EXPECT_FLOAT_EQ(mover->position().x, 2);
}

TEST_F(SwipeTest, TouchOnTheInterfaceMakesNoStep) {
  world.input().PointerDown(vec2(10, 900));
  world.Frame(kDt);
  // The drag starts and ends on the button. At about 94 px it would be long enough for a step
  // elsewhere.
  world.input().PointerMove(vec2(90, 950));
  world.RunFrames(40, kDt);
  world.input().PointerUp();
  world.RunFrames(40, kDt);
  ExpectNear(mover->position(), vec3(0));
}

TEST_F(SwipeTest, WithoutAMotorTouchesWarnOnceAndMoveNothing) {
  LogCapture log;
  swipe->motor.reset();
  // Each of the three touches would make a step if there were a Motor, so a count of 1 shows that
  // the warning is not repeated.
  for (int i = 0; i < 3; ++i) Touch(vec2(270, 480), vec2(350, 480), true);
  EXPECT_EQ(log.CountContaining("Swipe has no Motor"), 1);
  ExpectNear(mover->position(), vec3(0));
}
