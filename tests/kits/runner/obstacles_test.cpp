// Doors, moving obstacles, destructible objects, hazards, the finish line and ragdolls.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "kits/runner/destructible_element.h"
#include "kits/runner/destructible_element_part.h"
#include "kits/runner/door.h"
#include "kits/runner/finish_line.h"
#include "kits/runner/hazard.h"
#include "kits/runner/moving_obstacle_tween.h"
#include "kits/runner/ragdoll_setup.h"
#include "runner_scene.h"

using runnertest::RunnerTest;

namespace {

// Builds the props for the obstacle tests. A Toucher stands for whatever runs into an obstacle:
// some tests hand it straight to the touch or trigger method, while one moves it and lets physics
// find the contact.
struct ObstacleTest : RunnerTest {
  eng::SceneObject* Toucher(int layer, eng::vec3 at = eng::vec3(0)) {
    world.BeginBuild();
    eng::SceneObject* o = world.CreateObject("Toucher");
    o->SetLayer(layer);
    o->SetPosition(at);
    o->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);
    o->AddComponent<eng::Rigidbody>()->SetKinematic(true);
    world.EndBuild();
    return o;
  }

  // An element at the origin: an intact look and three fragments along x at 0, 0.4 and 2.
  game::DestructibleElement* MakeElement() {
    world.BeginBuild();
    eng::SceneObject* o = world.CreateObject("Crate");
    auto* element = o->AddComponent<game::DestructibleElement>();
    // Measured from the fragment at 0, a radius of 0.5 reaches the one at 0.4 but not the one at
    // 2.
    element->destructRadius = 0.5f;
    // The element is told neither its intact look nor its fragments. It has to find both among its
    // children by the end of the frame below, since the tests read them from it.
    world.CreateObject("Whole", o);
    for (float x : {0.0f, 0.4f, 2.0f}) {
      eng::SceneObject* f = world.CreateObject("Fragment", o);
      f->SetLayer(game::runner_layers::kFragment);
      f->SetLocalPosition({x, 0, 0});
      auto* box = f->AddComponent<eng::BoxCollider>();
      box->SetSize(eng::vec3(0.3f));
      box->SetTrigger(true);
      auto* body = f->AddComponent<eng::Rigidbody>();
      // Fragments start out held in place. A break is recognised later by this flag turning false.
      body->SetKinematic(true);
      body->SetUseGravity(false);
      f->AddComponent<game::DestructibleElementPart>();
    }
    world.EndBuild();
    world.Frame(kDt);
    return element;
  }

  // The tests count on parts() keeping the order of creation, so indices 0, 1 and 2 are the
  // fragments at x 0, 0.4 and 2. The pointer is borrowed from the element's handle.
  static game::DestructibleElementPart* Fragment(game::DestructibleElement* e, int i) {
    return e->parts()[static_cast<std::size_t>(i)].get();
  }
};

}  // namespace

TEST_F(ObstacleTest, DoorHalvesChangeOverEveryThreeSecondsOnRealTimeEvenWhilePaused) {
  world.BeginBuild();
  eng::SceneObject* o = world.CreateObject("Door");
  auto* door = o->AddComponent<game::Door>();
  door->side1 = world.CreateObject("Half 1", o);
  door->side2 = world.CreateObject("Half 2", o);
  door->yScaleUp = {1, 1, 1};
  door->yScaleDown = {1, 0, 1};
  door->waitTime = 1;
  door->scallingTime = 0.5f;
  // A linear ease makes the halfway moment of a change easy to predict: both halves stand at 0.5.
  door->scallingEase = eng::Ease::Linear;
  world.EndBuild();
  world.Frame(kDt);
  // Stopping game time proves that the door runs on the real clock. The first frame has already
  // passed, so the door is under way, and times are counted from here.
  world.SetTimeScale(0);
  const double start = world.time().realtime;
  // Runs frames until t seconds of real time have passed. The margin of 1e-6 keeps rounding from
  // adding one frame too many. Time cannot go back, so the cases have to be listed in rising
  // order.
  auto at = [&](double t) {
    while (world.time().realtime - start < t - 1e-6) world.Frame(kDt);
    return eng::vec2(door->side1->localScale().y, door->side2->localScale().y);
  };
  struct Case {
    double t;
    float side1, side2;
  };
  // One cycle is wait 1, change 0.5, wait 1, change 0.5, which makes 3 seconds. So 1.25 and 2.75
  // fall halfway through a change, 3.0 is the starting pose again, and 4.25 repeats 1.25.
  const Case cases[] = {{0.9, 0, 1}, {1.25, 0.5f, 0.5f}, {1.5, 1, 0}, {2.4, 1, 0}, {2.75, 0.5f, 0.5f},
                        {3.0, 0, 1}, {4.25, 0.5f, 0.5f}, {4.5, 1, 0}};
  for (const Case& c : cases) {
    const eng::vec2 s = at(c.t);
    // A change covers 1 in 0.5 s, or 0.04 in a frame of 0.02 s, so the tolerance of 0.05 allows
    // for being one frame off.
    EXPECT_NEAR(s.x, c.side1, 0.05f) << "side 1 at " << c.t << " s";
    EXPECT_NEAR(s.y, c.side2, 0.05f) << "side 2 at " << c.t << " s";
  }
}

TEST_F(ObstacleTest, ADoorOrObstacleOfNoTimeAtAllStandsStillInsteadOfLoopingWithinAFrame) {
  world.BeginBuild();
  eng::SceneObject* o = world.CreateObject("Door");
  auto* door = o->AddComponent<game::Door>();
  door->side1 = world.CreateObject("Half 1", o);
  door->side2 = world.CreateObject("Half 2", o);
  // With neither a wait nor a change taking time, a repeating cycle would never use up the frame's
  // time. The mover below gets a move time of 0 for the same reason.
  door->waitTime = 0;
  door->scallingTime = 0;
  auto* mover = o->AddComponent<game::MovingObstacleTween>();
  mover->waypoint1 = world.CreateObject("A", o);
  mover->waypoint2 = world.CreateObject("B", o);
  mover->movableObject = world.CreateObject("Saw", o);
  mover->moveTime = 0;
  world.EndBuild();
  world.RunFrames(10, kDt);  // returns: nothing loops without end within a frame
  // Ten frames here and one run by the fixture's constructor.
  EXPECT_EQ(world.time().frameCount, 11);
}

TEST_F(ObstacleTest, AMovingObstacleGoesToTheFirstWaypointAndBackOnRealTime) {
  world.BeginBuild();
  eng::SceneObject* o = world.CreateObject("Saw Track");
  auto* mover = o->AddComponent<game::MovingObstacleTween>();
  mover->waypoint1 = world.CreateObject("A", o);
  mover->waypoint1->SetPosition({2, 0, 0});
  mover->waypoint2 = world.CreateObject("B", o);
  mover->waypoint2->SetPosition({-2, 0, 0});
  mover->movableObject = world.CreateObject("Saw", o);
  mover->moveTime = 1;
  mover->waitTime = 0.5f;
  mover->moveEase = eng::Ease::Linear;
  world.EndBuild();
  world.Frame(kDt);
  // The object starts at the second waypoint, so the first leg leads from -2 to 2.
  EXPECT_FLOAT_EQ(mover->movableObject->position().x, -2);
  world.SetTimeScale(0);
  RunSeconds(1.0);  // half a leg after the wait
  // The wait takes 0.5 s, so after 1 s half of the leg of 4 is done and x is 0. At 0.08 a frame,
  // the tolerance of 0.1 allows for one frame.
  EXPECT_NEAR(mover->movableObject->position().x, 0, 0.1f);
  // 1.5 s in total: the first leg has just ended, and the wait that follows holds the object at 2.
  RunSeconds(0.5);
  EXPECT_NEAR(mover->movableObject->position().x, 2, 0.05f);
  // Another wait and leg bring the total to 3 s and the object back to -2, where it rests again.
  RunSeconds(1.5);
  EXPECT_NEAR(mover->movableObject->position().x, -2, 0.05f);
}

TEST_F(ObstacleTest, AFragmentBreaksOnceOnAFollowersTouchWithItsNeighboursAndOtherLayersDoNothing) {
  game::DestructibleElement* e = MakeElement();
  ASSERT_EQ(e->parts().size(), 3u);
  eng::SceneObject* stranger = Toucher(game::runner_layers::kBot);
  // The touch is passed in directly, so no frame runs before the checks. A bot's layer must leave
  // both the fragment and the intact look as they were.
  Fragment(e, 0)->Touch(stranger);
  EXPECT_FALSE(Fragment(e, 0)->hit);
  EXPECT_TRUE(e->wholeObjectGFX->activeSelf());

  eng::SceneObject* follower = Toucher(game::runner_layers::kFollower, {-0.3f, 0, 0});
  Fragment(e, 0)->Touch(follower);
  EXPECT_TRUE(Fragment(e, 0)->hit);
  EXPECT_FALSE(Fragment(e, 0)->meshCollisionVolume->enabled());
  EXPECT_FALSE(e->wholeObjectGFX->activeSelf());
  // The recorded position is that of the toucher, not of the fragment at 0.
  EXPECT_EQ(Fragment(e, 0)->collisionPos, eng::vec3(-0.3f, 0, 0));
  // The neighbour within the radius broke free without being touched; the far one stays.
  for (int i : {0, 1}) {
    // A freed fragment loses its parent but stays in the element's list, which is why it can still
    // be looked up by index here.
    EXPECT_EQ(Fragment(e, i)->gameObject()->parent(), nullptr) << i;
    EXPECT_FALSE(Fragment(e, i)->gameObject()->GetComponent<eng::Rigidbody>()->isKinematic()) << i;
  }
  // Only the touched fragment is marked as hit; being swept along by a neighbour does not set the
  // flag.
  EXPECT_FALSE(Fragment(e, 1)->hit);
  EXPECT_EQ(Fragment(e, 2)->gameObject()->parent(), e->gameObject());
  // A second touch changes nothing; the broken fragments shrink and are gone after a second.
  Fragment(e, 0)->Touch(follower);
  RunSeconds(1.1);
  // The fragments end up inactive and not destroyed, so they can still be reached through the
  // list.
  EXPECT_FALSE(Fragment(e, 0)->gameObject()->activeSelf());
  EXPECT_FALSE(Fragment(e, 1)->gameObject()->activeSelf());
  EXPECT_TRUE(Fragment(e, 2)->gameObject()->activeSelf());
}

TEST_F(ObstacleTest, ARunThroughBreaksTheFragmentsTouched) {
  game::DestructibleElement* e = MakeElement();
  // Starts 2 units short of the far fragment and is then moved onto it, so the hit comes from the
  // physics steps, not from a direct call.
  eng::SceneObject* follower = Toucher(game::runner_layers::kFollower, {2, 0, -2});
  follower->SetPosition({2, 0, 0});
  world.RunFrames(3, kDt);
  EXPECT_TRUE(Fragment(e, 2)->hit);
  // Fragment 0 is 2 units away, well outside both the follower's reach and the radius of 0.5.
  EXPECT_FALSE(Fragment(e, 0)->hit);
}

TEST_F(ObstacleTest, TheFinishWinsOnceAndAHazardTouchedAfterTheWinChangesNothing) {
  world.BeginBuild();
  auto* finish = world.CreateObject("Finish")->AddComponent<game::FinishLine>();
  auto* hazard = world.CreateObject("Spikes")->AddComponent<game::Hazard>();
  world.EndBuild();
  eng::SceneObject* bot = Toucher(game::runner_layers::kBot);
  eng::SceneObject* follower = Toucher(game::runner_layers::kFollower);
  auto* botCollider = bot->GetComponent<eng::Collider>();
  auto* followerCollider = follower->GetComponent<eng::Collider>();
  // The bot goes first, while the game is still in play, so a reaction by either object would show
  // as a changed state.
  finish->OnTriggerEnter(botCollider);
  hazard->OnTriggerEnter(botCollider);
  EXPECT_EQ(gm->CurrentGameState(), game::GameState::Play);
  int wins = 0;
  gm->winEvent.Subscribe([&] { ++wins; });
  finish->OnTriggerEnter(followerCollider);
  finish->OnTriggerEnter(followerCollider);
  // The same call ends the level during play, as the next test shows. After a win it must not turn
  // Win into GameOver.
  hazard->OnTriggerEnter(followerCollider);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(finish->triggered);
  EXPECT_EQ(gm->CurrentGameState(), game::GameState::Win);
}

TEST_F(ObstacleTest, AHazardEndsTheLevel) {
  world.BeginBuild();
  auto* hazard = world.CreateObject("Spikes")->AddComponent<game::Hazard>();
  world.EndBuild();
  // The fixture has already started the game, so the hazard acts on a level in play.
  hazard->OnTriggerEnter(Toucher(game::runner_layers::kFollower)->GetComponent<eng::Collider>());
  EXPECT_EQ(gm->CurrentGameState(), game::GameState::GameOver);
}

TEST_F(ObstacleTest, ARagdollHoldsItsBonesUntilItGoesLimp) {
  world.BeginBuild();
  eng::SceneObject* o = world.CreateObject("Scarecrow");
  auto* ragdoll = o->AddComponent<game::RagdollSetup>();
  ragdoll->characterCollisionVolume = o->AddComponent<eng::CapsuleCollider>();
  ragdoll->animator = o->AddComponent<eng::Animator>();
  for (int i = 0; i < 2; ++i) {
    eng::SceneObject* b = world.CreateObject("Bone", o);
    b->AddComponent<eng::BoxCollider>();
    // Only the child bodies are listed as bones. The capsule on the root is handed over separately
    // because it is switched the opposite way.
    ragdoll->bones.emplace_back(b->AddComponent<eng::Rigidbody>());
  }
  world.EndBuild();
  world.Frame(kDt);
  for (const auto& b : ragdoll->bones) {
    EXPECT_TRUE(b->isKinematic());
    EXPECT_FALSE(b->useGravity());
  }
  EXPECT_TRUE(ragdoll->characterCollisionVolume->enabled());
  // Everything flips at once: the bones are released to physics and gravity, while the character's
  // own capsule and animator are switched off. No frame is needed in between.
  ragdoll->StartRagdoll();
  for (const auto& b : ragdoll->bones) {
    EXPECT_FALSE(b->isKinematic());
    EXPECT_TRUE(b->useGravity());
  }
  EXPECT_FALSE(ragdoll->characterCollisionVolume->enabled());
  EXPECT_FALSE(ragdoll->animator->enabled());
}
