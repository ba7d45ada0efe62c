/*
 * Turns pointer movements into pushes and checks the arithmetic behind them. The fixture builds a
 * body that carries a Motor and a separate Slide object that points at it. Each test queues
 * pointer events on world.input() and then steps a frame, because an event is acted on in the
 * frame that follows it. Results are read from slide->dir, from the body's velocity or from
 * slideEvent.
 */
#include "player/slide.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "player/motor.h"

using namespace eng;
using game::Motor;
using game::Slide;

namespace {

constexpr float kDt = 0.02f;

// A free-floating body (no gravity, no damping) so every push shows as a change of velocity.
class SlideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.AddSystem<PhysicsWorld>(world).SetGravity(vec3(0));
    world.BeginBuild();
    SceneObject* mover = world.CreateObject("Mover");
    mover->AddComponent<BoxCollider>();
    body = mover->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    motor = mover->AddComponent<Motor>();
    // The push is scaled by this: a 50 px move gives dir.x = 49.5 / 199.5, about 0.248, and so
    // about 0.99 of velocity.
    motor->speed = 4;
    slide = world.CreateObject("Slide")->AddComponent<Slide>();
    slide->motor = motor;
    world.EndBuild();
    world.Frame(kDt);
  }

  void HoldAt(float x) {
    world.input().PointerMove(vec2(x, 300));
    world.Frame(kDt);
  }

  World world;
  Rigidbody* body = nullptr;
  Motor* motor = nullptr;
  Slide* slide = nullptr;
};

}  // namespace

TEST_F(SlideTest, HorizontalMovesBetweenFramesPushSideways) {
  world.input().PointerDown(vec2(100, 300));
  world.Frame(kDt);
  HoldAt(100);  // the first held frame only remembers where the finger is
  EXPECT_TRUE(slide->touchHeld);
  EXPECT_FLOAT_EQ(body->velocity().x, 0);

  struct Case {
    float x;     // where the finger goes next
    float push;  // expected dir.x; 0 when nothing is pushed
  };
  // Each move starts where the last one ended, so the order matters: +50, -50, +0.3, about +500
  // and -600 px. The divisor 199.5 is the maximum distance less the minimum of 0.5.
  const Case cases[] = {
      {150, (50 - 0.5f) / 199.5f},
      {100, (-50 - 0.5f) / 199.5f},  // leftwards the minimum is still subtracted
      {100.3f, 0},                   // below the minimum
      {600, 1},                      // clamped
      {0, -1},
  };
  // Without damping the pushes add up. The first two nearly cancel, the clamped pair cancels
  // fully, and about -0.02 remains.
  float expectedVelocity = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to x = " << c.x);
    const vec3 lastDir = slide->dir;
    HoldAt(c.x);
    if (c.push == 0) {
      // A move that is too short leaves the previous direction standing instead of clearing it.
      EXPECT_EQ(slide->dir, lastDir);
    } else {
      EXPECT_NEAR(slide->dir.x, c.push, 1e-5f);
      expectedVelocity += c.push * motor->speed;
    }
    EXPECT_NEAR(body->velocity().x, expectedVelocity, 1e-4f);
  }
  world.input().PointerUp();
  world.Frame(kDt);
  EXPECT_FALSE(slide->touchHeld);
  EXPECT_EQ(slide->dir, vec3(0));
  EXPECT_EQ(slide->currentTouchPos, vec2(0));
  EXPECT_NEAR(body->velocity().x, expectedVelocity, 1e-4f) << "a reset gives no change of velocity";
}

TEST_F(SlideTest, EqualDistancesGiveNoPushInsteadOfDividingByZero) {
  slide->minTouchDistance = 20;
  slide->maxTouchDistance = 20;
  world.input().PointerDown(vec2(100, 300));
  world.Frame(kDt);
  HoldAt(100);
  // 200 px is far above the minimum of 20, so the move gets as far as the division by 20 - 20.
  HoldAt(300);
  EXPECT_EQ(slide->dir, vec3(0));
  EXPECT_EQ(body->velocity(), vec3(0));
}

TEST_F(SlideTest, ListenersHearEveryPushAndSteerWithoutAMotor) {
  std::vector<float> pushes;
  slide->motor = nullptr;
  slide->slideEvent.Subscribe([&](vec3 d) { pushes.push_back(d.x); });
  world.input().PointerDown(vec2(100, 300));
  world.Frame(kDt);
  HoldAt(100);
  HoldAt(150);
  HoldAt(150.2f);  // below the minimum: no push
  world.input().PointerUp();
  world.Frame(kDt);
  // One zero comes before the finger has moved and one with the release. The sizes are compared
  // first, so the 0.2 px move must send nothing at all, not a zero.
  const std::vector<float> expected = {0, (50 - 0.5f) / 199.5f, 0};
  ASSERT_EQ(pushes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(pushes[i], expected[i]) << i;
}
