/*
 * Moves a rover at a set speed through a trigger volume and into a solid wall, and counts how
 * often the enter, stay and exit actions fire. Gravity is off, so the rover moves along x and the
 * expected counts follow from distance and speed. Actions that must not fire sit on the same
 * objects, so a wrong contact kind or tag shows up as a nonzero counter.
 */
#include <gtest/gtest.h>

#include "core/trigger_enter_action.h"
#include "core/trigger_exit_action.h"
#include "core/trigger_stay_action.h"
#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/world.h"

using namespace game;

// The rover drives through a launch pad's trigger volume under real physics.
TEST(TriggerActionPhysicsTest, DrivingThroughATriggerVolume) {
  eng::World world;
  world.AddSystem<eng::PhysicsWorld>(world).SetGravity(eng::vec3(0));

  eng::SceneObject* pad = world.CreateObject("LaunchPad");
  auto* volume = pad->AddComponent<eng::BoxCollider>();
  volume->SetSize(eng::vec3(2));
  volume->SetTrigger(true);
  int enters = 0, stays = 0, exits = 0, solid = 0, items = 0;
  auto bind = [&](TriggerAction* a, int* counter, std::vector<std::string> tags) {
    a->collideWithTags = std::move(tags);
    a->action.Subscribe([counter] { ++*counter; });
  };
  bind(pad->AddComponent<TriggerEnterAction>(), &enters, {"Player"});
  bind(pad->AddComponent<TriggerStayAction>(), &stays, {"Player"});
  bind(pad->AddComponent<TriggerExitAction>(), &exits, {"Player"});
  auto* solidOnly = pad->AddComponent<TriggerEnterAction>();
  // An empty tag list lets any tag through, so the zero expected from this action is due to the
  // contact kind alone.
  bind(solidOnly, &solid, {});
  solidOnly->isTriggerVolume = false;
  bind(pad->AddComponent<TriggerEnterAction>(), &items, {"Item"});

  eng::SceneObject* rover = world.CreateObject("Rover");
  rover->tag = "Player";
  // The volume spans x from -1 to 1, so the rover starts well clear of it and the first contact
  // counts as an enter.
  rover->SetPosition(eng::vec3(-4, 0, 0));
  rover->AddComponent<eng::SphereCollider>();
  auto* body = rover->AddComponent<eng::Rigidbody>();
  body->SetUseGravity(false);

  world.Frame(0.02f);
  body->SetVelocity(eng::vec3(4, 0, 0));
  world.RunFrames(100, 0.02f);  // 8 m: through the 2 m volume and out again

  // Starting at x = -4, 8 m of travel ends near x = 4.
  EXPECT_GT(rover->position().x, 3.0f);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // Inside for about (2 m + the 1 m sphere) / 4 m/s = 0.75 s, one stay per 0.02 s step.
  EXPECT_NEAR(stays, 37, 4);
  EXPECT_EQ(solid, 0);
  EXPECT_EQ(items, 0);
}

// The solid form: the rover drives into a wall.
TEST(TriggerActionPhysicsTest, DrivingIntoASolidWall) {
  eng::World world;
  world.AddSystem<eng::PhysicsWorld>(world).SetGravity(eng::vec3(0));

  eng::SceneObject* wall = world.CreateObject("Wall");
  wall->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(1, 4, 4));
  int solid = 0, overlap = 0;
  auto* onContact = wall->AddComponent<TriggerEnterAction>();
  onContact->isTriggerVolume = false;
  onContact->collideWithTags = {"Player"};
  onContact->action.Subscribe([&] { ++solid; });
  // Left in its default trigger-volume form and without filters: the solid contact must not reach
  // it.
  wall->AddComponent<TriggerEnterAction>()->action.Subscribe([&] { ++overlap; });

  eng::SceneObject* rover = world.CreateObject("Rover");
  rover->tag = "Player";
  rover->SetPosition(eng::vec3(-3, 0, 0));
  rover->AddComponent<eng::SphereCollider>();
  auto* body = rover->AddComponent<eng::Rigidbody>();
  body->SetUseGravity(false);
  world.Frame(0.02f);
  body->SetVelocity(eng::vec3(4, 0, 0));
  // Contact comes near x = -1, after 2 m or about 25 of the 50 frames; without the wall the rover
  // would reach x = 1.
  world.RunFrames(50, 0.02f);

  EXPECT_LT(rover->position().x, 0.0f);  // stopped by the wall
  EXPECT_EQ(solid, 1);
  EXPECT_EQ(overlap, 0);
}
