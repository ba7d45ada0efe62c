// The small motion behaviours: follow, snaps, spin, drift, bob and patrol.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/collider.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "player/keep_offset.h"
#include "player/move.h"
#include "player/rotate.h"
#include "player/snap_to_tagged_object.h"
#include "player/snap_to_target.h"
#include "player/up_down_motion.h"
#include "player/waypoint_movement.h"

using namespace eng;

namespace {

constexpr float kDt = 0.02f;

class MotionTest : public ::testing::Test {
 protected:
  // Builds one object in the shared world. The position is set before add runs, so add may replace
  // it, for instance with a local one, and the fields it fills in are set before EndBuild. Builds
  // may nest: the last patrol test calls Object from inside another add.
  template <class Add>
  SceneObject* Object(const char* name, vec3 at, Add add, SceneObject* parent = nullptr) {
    world.BeginBuild();
    SceneObject* o = world.CreateObject(name, parent);
    o->SetPosition(at);
    add(*o);
    world.EndBuild();
    return o;
  }
  SceneObject* Object(const char* name, vec3 at) {
    return Object(name, at, [](SceneObject&) {});
  }

  World world;
};

}  // namespace

// The offset is added along the world's axes: (1, 0, 0) + (0, 2, -1) gives (1, 2, -1). The
// target's later quarter turn does not swing the offset round, so (5, 1, 3) gives (5, 3, 2), and
// the follower keeps its own yaw of 45.
TEST_F(MotionTest, KeepOffsetFollowsTheTargetsPositionAndLeavesItsRotation) {
  SceneObject* target = Object("Target", {1, 0, 0});
  auto* follow = Object("Follower", {0, 0, 0}, [&](SceneObject& o) {
    o.SetEulerAngles({0, 45, 0});
    auto* k = o.AddComponent<game::KeepOffset>();
    k->target = target;
    k->offset = {0, 2, -1};
  });
  world.Frame(kDt);
  EXPECT_EQ(follow->position(), vec3(1, 2, -1));
  target->SetPosition({5, 1, 3});
  target->SetEulerAngles({0, 90, 0});
  world.Frame(kDt);
  EXPECT_EQ(follow->position(), vec3(5, 3, 2));
  EXPECT_NEAR(follow->eulerAngles().y, 45, 1e-3f);
}

TEST_F(MotionTest, SnapToTargetSnapsOnceAndThenLeavesTheObjectFree) {
  SceneObject* target = Object("Target", {3, 1, 2}, [](SceneObject& o) { o.SetEulerAngles({0, 30, 0}); });
  game::SnapToTarget* snap = nullptr;
  SceneObject* o = Object("Snapper", {0, 0, 0}, [&](SceneObject& s) { snap = s.AddComponent<game::SnapToTarget>(); });
  world.Frame(kDt);
  EXPECT_EQ(o->position(), vec3(0)) << "nothing to snap to";
  snap->snapTo = target;
  world.Frame(kDt);
  EXPECT_NEAR(glm::distance(o->position(), vec3(3, 1, 2)), 0, 1e-5f);
  EXPECT_NEAR(o->eulerAngles().y, 30, 1e-3f);
  // The snap clears its own target, which is what makes it happen once. To snap again, snapTo has
  // to be set again.
  EXPECT_FALSE(snap->snapTo);
  target->SetPosition({9, 9, 9});
  o->SetPosition({-1, 0, 0});
  world.Frame(kDt);
  EXPECT_EQ(o->position(), vec3(-1, 0, 0));
}

// The y axis is not chosen, so the flag keeps its height of 1 throughout. x is taken over as it
// is, while z adds its offset: 30 - 2 = 28, and after the second request 50 - 2 = 48.
TEST_F(MotionTest, SnapToTaggedObjectMovesOnlyItsChosenAxesAtStartAndWhenAskedAgain) {
  SceneObject* finish = Object("Finish", {10, 2, 30}, [](SceneObject& o) { o.tag = "FinishLine"; });
  game::SnapToTaggedObject* snap = nullptr;
  SceneObject* o = Object("Flag", {1, 1, 1}, [&](SceneObject& s) {
    snap = s.AddComponent<game::SnapToTaggedObject>();
    snap->zSnapping = true;
    snap->zOffset = -2;
    snap->xSnapping = true;
  });
  world.Frame(kDt);
  EXPECT_EQ(o->position(), vec3(10, 1, 28));
  EXPECT_EQ(snap->snappingTarget.get(), finish);
  finish->SetPosition({4, 2, 50});
  world.Frame(kDt);
  EXPECT_EQ(o->position(), vec3(10, 1, 28)) << "no second snap unless asked";
  snap->snap = true;
  world.Frame(kDt);
  EXPECT_EQ(o->position(), vec3(4, 1, 48));
  EXPECT_FALSE(snap->snap);

  LogCapture capture;
  // A failed search must leave the flag where the last snap put it and say which tag was missing.
  snap->snapTargetTag = "Nowhere";
  snap->snap = true;
  world.Frame(kDt);
  EXPECT_EQ(o->position(), vec3(4, 1, 48));
  EXPECT_TRUE(capture.Contains("found nothing tagged 'Nowhere'"));
}

TEST_F(MotionTest, RotateTurnsInGameTimeOrInRealTimeWhileTheGameIsFrozen) {
  struct Case {
    bool unscaled;
    // The rate is speed times the Euler angles, 2 x 45 = 90 degrees a second, and 50 frames of
    // 0.02 s make one second. Half time scale therefore gives 45, and a frozen game gives 0 unless
    // the spinner is unscaled.
    float timeScale, degrees;
  } cases[] = {{false, 1, 90}, {false, 0, 0}, {true, 0, 90}, {false, 0.5f, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unscaled " << c.unscaled << ", time scale " << c.timeScale);
    SceneObject* o = Object("Spinner", {0, 0, 0}, [&](SceneObject& s) {
      auto* r = s.AddComponent<game::Rotate>();
      r->speed = 2;
      r->eulerAngles = {0, 45, 0};
      r->unscaled = c.unscaled;
    });
    world.SetTimeScale(c.timeScale);
    world.Frame(kDt);  // the first frame starts it
    const quat before = o->rotation();
    world.RunFrames(50, kDt);
    // Measures the angle of the rotation between the two poses, so the result does not depend on
    // how Euler angles wrap.
    EXPECT_NEAR(glm::degrees(glm::angle(o->rotation() * glm::inverse(before))), c.degrees, 0.05f);
    // The next case shares this world, so the time scale goes back to 1 before the spinner is
    // removed.
    world.SetTimeScale(1);
    world.Destroy(o);
    world.Frame(kDt);
  }
}

// In physics steps the direction's axes take its velocity and the others stay with physics: a
// drift along x still falls under gravity.
TEST_F(MotionTest, MoveInPhysicsStepsSetsOnlyTheAxesItsDirectionUses) {
  world.AddSystem<PhysicsWorld>(world);
  game::Move* move = nullptr;
  SceneObject* o = Object("Drifter", {0, 10, 0}, [&](SceneObject& s) {
    s.AddComponent<BoxCollider>();
    s.AddComponent<Rigidbody>();
    move = s.AddComponent<game::Move>();
    move->direction = {1, 0, 0};
    move->movementSpeed = 2;
    move->usePhysicsStep = true;
  });
  world.RunFrames(5, kDt);
  auto* rb = o->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb->velocity().x, 0, 1e-4f) << "doMove is not set yet";
  // Gives the body a forward speed that Move did not set and zeroes the vertical one. Whatever
  // falls below -3 in the next half second is then gravity's work, and a z still near 3 shows that
  // Move writes x alone.
  rb->SetVelocity({0, 0, 3});
  move->StartMovement();
  world.RunFrames(25, kDt);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
  EXPECT_LT(rb->velocity().y, -3.0f) << "gravity acts on the vertical";
  EXPECT_NEAR(rb->velocity().z, 3, 0.05f) << "the forward velocity is physics'";
  move->StopMovement();
  // With the velocity cleared, a Move that was still running would bring x back to 2 within these
  // three frames.
  rb->SetVelocity(vec3(0));
  world.RunFrames(3, kDt);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
}

// At speed 3, 50 frames of 0.02 s cover 3 units; without normalising, the direction of length 2
// would cover 6. The yaw of 90 sends the two modes to different axes, so mixing them up cannot
// pass.
TEST_F(MotionTest, MoveOncePerFrameDriftsAlongItsOwnAxesOrTheWorlds) {
  for (bool local : {false, true}) {
    game::Move* move = nullptr;
    SceneObject* o = Object("Drifter", {0, 0, 0}, [&](SceneObject& s) {
      s.SetEulerAngles({0, 90, 0});  // its forward is world +x
      move = s.AddComponent<game::Move>();
      move->direction = {0, 0, 2};  // normalised: one unit per unit of speed
      move->movementSpeed = 3;
      move->localDirection = local;
      move->doMove = true;
    });
    world.RunFrames(50, kDt);
    const vec3 expected = local ? vec3(3, 0, 0) : vec3(0, 0, 3);
    EXPECT_NEAR(glm::distance(o->position(), expected), 0, 1e-3f) << (local ? "local" : "world");
    world.Destroy(o);
    world.Frame(kDt);
  }
}

TEST_F(MotionTest, UpDownMotionStaysStillUntilStartedThenSwingsAboutItsStartHeight) {
  game::UpDownMotion* bob = nullptr;
  // The raised parent tells local height from world height: the swing has to centre on the local
  // 0.5, not on the 2.7 it has in the world.
  SceneObject* parent = Object("Marker", {0, 2.2f, 0});
  SceneObject* o = Object("Bob", {0, 0, 0}, [&](SceneObject& s) {
    s.SetLocalPosition({0, 0.5f, 0});
    bob = s.AddComponent<game::UpDownMotion>();
    bob->motionSpeed = 1;
    bob->motionOffset = 0.2f;
  }, parent);
  world.RunFrames(30, kDt);
  EXPECT_FLOAT_EQ(o->localPosition().y, 0.5f);
  bob->StartMotion();
  float low = 1e9f, high = -1e9f;
  // At one unit a second, 200 frames travel 4 units. A full swing from 0.3 to 0.7 and back is 0.8,
  // so both ends are reached several times.
  for (int i = 0; i < 200; ++i) {
    world.Frame(kDt);
    low = std::min(low, o->localPosition().y);
    high = std::max(high, o->localPosition().y);
  }
  // The direction may turn only after a limit has been passed, so each end is allowed to overshoot
  // by one frame's movement, 0.02.
  const float step = 1 * kDt;
  EXPECT_GT(high, 0.7f - 1e-4f);
  EXPECT_LE(high, 0.7f + step + 1e-4f);
  EXPECT_LT(low, 0.3f + 1e-4f);
  EXPECT_GE(low, 0.3f - step - 1e-4f);
}

// With no wait the patrol still pauses for one frame at each point; it runs in real time.
TEST_F(MotionTest, APatrolMovesInRealTimeAndPausesAFrameAtEachPointWithNoWait) {
  SceneObject* points = Object("Points", {0, 0, 0});
  // Both points are children of the holder, and the patrol visits them in the order they are
  // created here.
  for (vec3 p : {vec3(0, 0, 0), vec3(0.1f, 0, 0)}) Object("Point", p, [](SceneObject&) {}, points);
  SceneObject* mover = Object("Drone", {0, 0, 0});
  game::WaypointMovement* patrol = nullptr;
  Object("Patrol", {0, 0, 0}, [&](SceneObject& s) {
    patrol = s.AddComponent<game::WaypointMovement>();
    patrol->wapoints = points;
    patrol->movingObject = mover;
    patrol->speed = 2.5f;  // 0.05 a frame: two frames from one point to the other
  });
  // Game time stands still for the whole test, so any movement shows that the patrol runs on real
  // time.
  world.SetTimeScale(0);
  std::vector<float> xs;
  // Twelve frames cover two full rounds of six: two steps out, a pause, two steps back, a pause.
  // The first frame, spent at point 0, takes the place of the opening pause.
  for (int i = 0; i < 12; ++i) {
    world.Frame(kDt);
    xs.push_back(mover->position().x);
  }
  // At point 0 in the first frame, two steps to point 1, a frame's pause there, two steps back, ...
  const std::vector<float> expected = {0, 0.05f, 0.1f, 0.1f, 0.05f, 0, 0, 0.05f, 0.1f, 0.1f, 0.05f, 0};
  ASSERT_EQ(xs.size(), expected.size());
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << "frame " << i;
}

// The wait of 0.5 s is 25 frames, so after 20 the drone has not left. It then moves 0.2 a frame
// and needs five frames for the unit to the second point. By frame 32 it has arrived and is
// waiting there, which makes the exact end position a steady one to check.
TEST_F(MotionTest, APatrolWaitsItsTimeAtEachPointAndOneWithoutPointsDoesNothing) {
  SceneObject* points = Object("Points", {0, 0, 0});
  for (vec3 p : {vec3(0, 0, 0), vec3(1, 0, 0)}) Object("Point", p, [](SceneObject&) {}, points);
  SceneObject* mover = Object("Drone", {0, 0, 0});
  Object("Patrol", {0, 0, 0}, [&](SceneObject& s) {
    auto* patrol = s.AddComponent<game::WaypointMovement>();
    patrol->wapoints = points;
    patrol->movingObject = mover;
    patrol->speed = 10;
    patrol->waitTime = 0.5f;
  });
  world.RunFrames(20, kDt);
  EXPECT_EQ(mover->position(), vec3(0)) << "waiting at the first point";
  world.RunFrames(12, kDt);
  EXPECT_NEAR(glm::distance(mover->position(), vec3(1, 0, 0)), 0, 1e-5f);

  LogCapture capture;
  SceneObject* lonely = Object("Drone", {2, 0, 0});
  Object("Patrol", {0, 0, 0}, [&](SceneObject& s) {
    auto* patrol = s.AddComponent<game::WaypointMovement>();
    // The holder has no children, so there is nowhere to go: the patrol warns and leaves its drone
    // at (2, 0, 0) despite the speed.
    patrol->wapoints = Object("No Points", {0, 0, 0});
    patrol->movingObject = lonely;
    patrol->speed = 10;
  });
  world.RunFrames(5, kDt);
  EXPECT_EQ(lonely->position(), vec3(2, 0, 0));
  EXPECT_TRUE(capture.Contains("no waypoints"));
}
