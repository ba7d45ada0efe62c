#include "player/joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/ui.h"
#include "engine/ui_system.h"
#include "engine/world.h"
#include "player/motor.h"

using namespace eng;
using game::Joystick;
using game::Motor;

namespace {

constexpr float kDt = 0.02f;

Image* MakeImage(World& world, SceneObject* parent, const char* name, vec2 size, vec2 anchoredPosition = vec2(0)) {
  SceneObject* o = world.CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->sizeDelta = size;
  rect->anchoredPosition = anchoredPosition;
  return o->AddComponent<Image>();
}

// A rover on its own (no ground, no gravity) driven by the joystick of a 540 x 960 portrait
// screen, seen from a camera whose view can be turned.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.input().SetScreenSize(540, 960);
    world.AddSystem<UISystem>(world);
    world.AddSystem<PhysicsWorld>(world).SetGravity(vec3(0));
    world.BeginBuild();
    camera = world.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    SetCameraYaw(0);

    rover = world.CreateObject("Rover");
    rover->AddComponent<BoxCollider>()->SetSize(vec3(1, 0.6f, 1.4f));
    body = rover->AddComponent<Rigidbody>();
    body->SetMass(10);
    body->SetDrag(5);
    body->SetUseGravity(false);
    body->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
    motor = rover->AddComponent<Motor>();
    motor->speed = 6;
    motor->rotationSpeed = 10;

    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* canvasRect = canvas->AddComponent<RectTransform>();
    canvasRect->anchorMin = vec2(0);
    canvasRect->anchorMax = vec2(1);
    canvasRect->sizeDelta = vec2(0);
    // A button-like element across the bottom of the screen: x 170..370, y 0..100.
    MakeImage(world, canvas, "Panel", vec2(200, 100), vec2(0, -430));
    base = MakeImage(world, canvas, "Joystick BG", vec2(200));
    knob = MakeImage(world, canvas, "Joystick Knob", vec2(80));
    joystick = world.CreateObject("Joystick", canvas)->AddComponent<Joystick>();
    joystick->minTouchDistance = 15;
    joystick->joystickBG = base;
    joystick->joystickController = knob;
    joystick->motor = motor;
    world.EndBuild();
    world.Frame(kDt);
  }

  void SetCameraYaw(float yawDegrees) {
    // Looking down at the rover from behind, as the driving view does.
    camera->SetRotation(FromEuler(vec3(35, yawDegrees, 0)));
    camera->SetPosition(vec3(0, 11, 0) - camera->forward() * 8.0f);
  }

  // Pointer down at `from` in one frame, then held at `to` for `frames` frames.
  void Drag(vec2 from, vec2 to, int frames = 1) {
    world.input().PointerDown(from);
    world.Frame(kDt);
    world.input().PointerMove(to);
    world.RunFrames(frames, kDt);
  }

  float Heading() const { return std::atan2(rover->forward().x, rover->forward().z); }
  bool Shown() const { return base->enabled() && knob->enabled(); }

  World world;
  SceneObject* camera = nullptr;
  SceneObject* rover = nullptr;
  Rigidbody* body = nullptr;
  Motor* motor = nullptr;
  Image* base = nullptr;
  Image* knob = nullptr;
  Joystick* joystick = nullptr;
};

void ExpectNear(vec3 actual, vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(JoystickTest, DragShorterThanTheDeadZoneNeitherMovesNorTurnsAndStaysHidden) {
  struct Case {
    vec2 drag;
    bool drives;
  };
  const Case cases[] = {{vec2(9, 9), false}, {vec2(-14.9f, 0), false}, {vec2(15, 0), true}, {vec2(0, -40), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    body->SetVelocity(vec3(0));
    rover->SetRotation(quat(1, 0, 0, 0));
    const vec3 start = rover->position();
    Drag(vec2(270, 500), vec2(270, 500) + c.drag, 5);
    EXPECT_EQ(glm::length(body->velocity()) > 1, c.drives);
    EXPECT_EQ(Shown(), c.drives);
    if (!c.drives) {
      EXPECT_FLOAT_EQ(glm::distance(rover->position(), start), 0);
      EXPECT_NEAR(Heading(), 0, 1e-5f);
    }
    world.input().PointerUp();
    world.Frame(kDt);
    EXPECT_FALSE(Shown());
  }
}

TEST_F(JoystickTest, DragUpDrivesAwayFromTheCameraWhateverItsYaw) {
  for (const bool touch : {false, true}) {
    for (const float yaw : {0.0f, 90.0f, 200.0f, -45.0f}) {
      SCOPED_TRACE(testing::Message() << (touch ? "touch" : "mouse") << ", camera yaw " << yaw);
      SetCameraYaw(yaw);
      const vec3 away(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw)));
      const vec3 right(away.z, 0, -away.x);
      if (touch) {
        world.input().TouchDown(5, vec2(300, 400));
        world.Frame(kDt);
        world.input().TouchMove(5, vec2(300, 520));
        world.RunFrames(20, kDt);
      } else {
        Drag(vec2(300, 400), vec2(300, 520), 20);
      }
      ExpectNear(body->velocity(), away * 6.0f);
      // It has driven about a unit straight away from the camera, turning to face that way.
      EXPECT_GT(glm::dot(rover->position(), away), 1);
      EXPECT_NEAR(glm::dot(rover->position(), right), 0, 1e-3f);
      ExpectNear(rover->forward(), away);
      // Right on the screen is the camera's right.
      if (touch) {
        world.input().TouchMove(5, vec2(420, 400));
      } else {
        world.input().PointerMove(vec2(420, 400));
      }
      world.Frame(kDt);
      ExpectNear(body->velocity(), right * 6.0f);
      if (touch) {
        world.input().TouchUp(5);
      } else {
        world.input().PointerUp();
      }
      world.RunFrames(3, kDt);
      rover->SetPositionAndRotation(vec3(0), quat(1, 0, 0, 0));
      body->SetVelocity(vec3(0));
    }
  }
}

TEST_F(JoystickTest, TurnRateLimitsTheTurnPerFrameWhileTheVelocityChangesAtOnce) {
  // Facing +z, the camera looking along +z: a drag down asks for a full reversal.
  Drag(vec2(270, 500), vec2(270, 380), 1);
  ExpectNear(body->velocity(), vec3(0, 0, -6));
  const float step = motor->rotationSpeed * kDt;  // 0.2 rad
  EXPECT_NEAR(std::fabs(Heading()), step, 1e-3f);
  for (int frame = 2; frame <= 15; ++frame) {
    world.Frame(kDt);
    ASSERT_NEAR(std::fabs(Heading()), step * frame, 1e-3f) << "frame " << frame;
    ASSERT_NEAR(rover->forward().y, 0, 1e-4f) << "the rover stays level while it turns";
  }
  world.Frame(kDt);
  ExpectNear(rover->forward(), vec3(0, 0, -1));
}

TEST_F(JoystickTest, ReleasingStopsTheDriveAndTheBodyComesToRest) {
  Drag(vec2(270, 400), vec2(270, 600), 20);
  ASSERT_GT(glm::length(body->velocity()), 5);
  world.input().PointerUp();
  world.RunFrames(150, kDt);
  EXPECT_LT(glm::length(body->velocity()), 0.01f);
  const vec3 resting = rover->position();
  world.RunFrames(50, kDt);
  EXPECT_LT(glm::distance(rover->position(), resting), 0.01f);
  EXPECT_FALSE(Shown());
}

TEST_F(JoystickTest, OnTheGroundTheHeadingAtReleaseIsKept) {
  // The rover on a ground under gravity: sliding over it, the body picks up a spin from the
  // contacts that the motor's turns hide while the finger is down.
  world.GetSystem<PhysicsWorld>()->SetGravity(vec3(0, -9.81f, 0));
  body->SetUseGravity(true);
  SceneObject* ground = world.CreateObject("Ground");
  ground->SetPosition(vec3(0, -0.8f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(vec3(200, 1, 200));
  world.RunFrames(25, kDt);
  // Tap, then drag down: a full reversal, driven on for two seconds, as a player does.
  Drag(vec2(270, 480), vec2(270, 480), 5);
  world.input().PointerUp();
  world.RunFrames(20, kDt);
  Drag(vec2(270, 384), vec2(270, 336), 5);
  world.input().PointerMove(vec2(270, 288));
  world.RunFrames(90, kDt);
  const float atRelease = Heading();
  ASSERT_NEAR(std::fabs(atRelease), 3.14159265f, 1e-3f);
  world.input().PointerUp();
  for (int frame = 0; frame < 100; ++frame) {
    world.Frame(kDt);
    ASSERT_NEAR(std::cos(Heading() - atRelease), 1, 1e-5f) << "frame " << frame << " after the release";
  }
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-5f);
}

TEST_F(JoystickTest, LeavingTheAppMidDragLetsGoAndTheRoverDoesNotDriveOnAfterTheReturn) {
  for (const bool minimise : {true, false}) {
    SCOPED_TRACE(minimise ? "minimised" : "focus lost");
    rover->SetPositionAndRotation(vec3(0), quat(1, 0, 0, 0));
    Drag(vec2(270, 400), vec2(270, 600), 10);
    ASSERT_GT(body->velocity().z, 5);
    minimise ? world.NotifyPause(true) : world.NotifyFocus(false);
    const vec3 frozenAt = rover->position();
    world.RunFrames(50, kDt);  // the button is let go while away: no release ever comes
    EXPECT_EQ(rover->position(), frozenAt) << "play is frozen while away";
    EXPECT_FALSE(Shown());
    minimise ? world.NotifyPause(false) : world.NotifyFocus(true);
    world.RunFrames(150, kDt);
    EXPECT_LT(glm::length(body->velocity()), 0.01f) << "it came to rest instead of driving on";
    EXPECT_LT(rover->position().z, frozenAt.z + 2);
    EXPECT_FALSE(Shown());
  }
}

TEST_F(JoystickTest, SwitchedOffMidDragItHidesAndStopsSteering) {
  Drag(vec2(270, 400), vec2(270, 600), 5);
  ASSERT_TRUE(Shown());
  joystick->gameObject()->SetActive(false);
  EXPECT_FALSE(Shown());
  world.input().PointerMove(vec2(470, 400));
  world.RunFrames(5, kDt);
  EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
  EXPECT_FALSE(Shown());
}

TEST_F(JoystickTest, KnobStaysWithinReachOfTheBase) {
  ASSERT_FLOAT_EQ(joystick->maxTouchDistance, 100);  // 200 px base, 960 / 540 -> factor 1
  const vec2 start(200, 500);
  Drag(start, vec2(200, 550));
  ASSERT_TRUE(Shown());
  EXPECT_NEAR(glm::distance(base->gameObject()->GetComponent<RectTransform>()->screenPosition(), start), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(knob->gameObject()->GetComponent<RectTransform>()->screenPosition(), vec2(200, 550)), 0, 1e-3f);
  world.input().PointerMove(vec2(500, 900));  // 500 px away, up and to the right
  world.Frame(kDt);
  const vec2 knobAt = knob->gameObject()->GetComponent<RectTransform>()->screenPosition();
  EXPECT_NEAR(glm::distance(knobAt, start), 100, 1e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(knobAt - start), glm::normalize(vec2(300, 400))), 1, 1e-4f);
}

TEST_F(JoystickTest, TouchOnTheInterfaceIsIgnoredUntilTheFingerLeavesIt) {
  // An earlier touch set the base at (270, 500).
  Drag(vec2(270, 500), vec2(270, 500), 1);
  world.input().PointerUp();
  world.Frame(kDt);
  // A finger with its own id lands on the panel and moves over it.
  world.input().TouchDown(3, vec2(200, 50));
  world.Frame(kDt);
  world.input().TouchMove(3, vec2(350, 60));
  world.RunFrames(3, kDt);
  EXPECT_EQ(joystick->startPos, vec2(270, 500));
  EXPECT_FLOAT_EQ(glm::length(body->velocity()), 0);
  EXPECT_FALSE(Shown());
  // Dragged off the panel, it drives as measured from the earlier start: right of (270, 500).
  world.input().TouchMove(3, vec2(470, 500));
  world.Frame(kDt);
  ExpectNear(body->velocity(), vec3(6, 0, 0));
  EXPECT_TRUE(Shown());
}

TEST_F(JoystickTest, KnobReachFollowsTheScreenWhenItIsResized) {
  struct Case {
    int width, height;
    float reach;  // half the base's 200 canvas units in pixels, times the portrait ratio
  };
  // The canvas keeps its 960 units of height: 1920 pixels make a unit 2 pixels, 540 make it 0.5625;
  // a landscape screen keeps the ratio 1, so the knob reaches the ring's edge there too.
  const Case cases[] = {{1080, 1920, 200}, {960, 540, 56.25f}, {1920, 540, 56.25f}, {540, 1170, 243.75f}, {540, 960, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    world.input().SetScreenSize(c.width, c.height);
    const vec2 start(c.width * 0.5f, c.height * 0.4f);
    Drag(start, start + vec2(0, 2000), 2);  // far beyond any reach
    ASSERT_TRUE(Shown());
    EXPECT_FLOAT_EQ(joystick->maxTouchDistance, c.reach);
    const vec2 knobAt = knob->gameObject()->GetComponent<RectTransform>()->screenPosition();
    const vec2 baseAt = base->gameObject()->GetComponent<RectTransform>()->screenPosition();
    EXPECT_NEAR(glm::distance(baseAt, start), 0, 1e-2f);
    EXPECT_NEAR(glm::distance(knobAt, start), c.reach, 1e-2f);
    world.input().PointerUp();
    world.Frame(kDt);
  }
}

TEST(JoystickReachTest, KnobReachFollowsThePortraitRatio) {
  struct Case {
    int width, height;
    float reach;
  };
  // 1170 pixels of height draw the 200 units of the base 243.75 pixels wide.
  const Case cases[] = {{540, 960, 100}, {540, 1170, 243.75f}, {960, 540, 56.25f}, {0, 0, 0}, {0, 960, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    World world;
    world.input().SetScreenSize(c.width, c.height);
    world.BeginBuild();
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Image* base = MakeImage(world, canvas, "Joystick BG", vec2(200));
    auto* joystick = world.CreateObject("Joystick", canvas)->AddComponent<Joystick>();
    joystick->joystickBG = base;
    world.EndBuild();
    EXPECT_FLOAT_EQ(joystick->maxTouchDistance, c.reach);
    world.RunFrames(2, kDt);
  }
}

TEST_F(JoystickTest, WhileTheFingerIsDownTheBaseStaysUnderTheStartAsTheLayoutAboveItChanges) {
  RectTransform* baseRect = base->gameObject()->GetComponent<RectTransform>();
  RectTransform* knobRect = knob->gameObject()->GetComponent<RectTransform>();
  const auto expectPlaced = [&](vec2 start, vec2 knobAt) {
    ASSERT_TRUE(Shown());
    EXPECT_NEAR(glm::distance(baseRect->screenPosition(), start), 0, 1e-2f);
    EXPECT_NEAR(glm::distance(knobRect->screenPosition(), knobAt), 0, 1e-2f);
  };
  const vec2 start(200, 500);
  Drag(start, vec2(200, 550));
  expectPlaced(start, vec2(200, 550));
  // The screen grows under the held finger: a canvas unit is now 2 pixels, the reach 200.
  world.input().SetScreenSize(1080, 1920);
  world.Frame(kDt);
  expectPlaced(start, vec2(200, 550));
  world.input().PointerMove(vec2(200, 1000));
  world.Frame(kDt);
  expectPlaced(start, vec2(200, 700));
  // The interface the joystick lives in is moved and scaled.
  SceneObject* holder = world.CreateObject("Holder", base->gameObject()->parent());
  holder->AddComponent<RectTransform>()->anchoredPosition = vec2(60, -40);
  holder->SetLocalScale(vec3(1.5f, 0.5f, 1));
  base->gameObject()->SetParent(holder, false);
  knob->gameObject()->SetParent(holder, false);
  world.Frame(kDt);
  expectPlaced(start, vec2(200, 700));
  // The knob under the base: its parent is laid out after the base has moved.
  knob->gameObject()->SetParent(base->gameObject(), false);
  world.Frame(kDt);
  expectPlaced(start, vec2(200, 700));
  // A new press puts the base at the new place.
  world.input().PointerUp();
  world.Frame(kDt);
  EXPECT_FALSE(Shown());
  Drag(vec2(700, 300), vec2(760, 300));
  expectPlaced(vec2(700, 300), vec2(760, 300));
}
