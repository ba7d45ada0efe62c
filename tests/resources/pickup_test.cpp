/*
 * Runs items and the rover through real physics steps, from the drop of an item to its place in
 * the pile or its end in the ground. The fixture gives the shared scene's rover a body, a drill
 * and a small table of colliding layers, and templates build the items. Tests place an item, step
 * a known number of frames and read velocity, sleep state and pile. The frame counts are chosen to
 * fall just before or after a delay, so changing a delay means changing them too.
 */
#include <gtest/gtest.h>

#include "core/trigger_enter_action.h"
#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "resource_scene.h"
#include "resources/attract_resource.h"
#include "resources/collect_resource_trigger.h"
#include "resources/enable_resource_trigger_delay.h"
#include "resources/remove_resource_physics.h"
#include "resources/resource_physics.h"
#include "resources/sink_resource.h"

using game::ResourceType;

namespace {

// Layers for the fixture's collision table. An item and its pick-up trigger are on different
// layers, so the solid item passes through the rover while the trigger meets it.
constexpr int kGround = 0, kDrill = 6, kRoverBody = 8, kItem = 10, kTrigger = 12;

// Drives a body at a constant velocity.
struct Driver : eng::Component {
  eng::Rigidbody* body = nullptr;
  eng::vec3 velocity{0};
  // Sets the velocity anew in every physics step, so a push from elsewhere cannot build up. With
  // the default of zero it holds the rover in place. `body` is not checked for null and must be
  // set before the first step.
  void FixedUpdate() override { body->SetVelocity(velocity); }
};

// The rover body, a drill child and a ground item with its pick-up trigger, on real physics.
class PickupTest : public ::testing::Test {
 protected:
  PickupTest() {
    auto* physics = scene.world.GetSystem<eng::PhysicsWorld>();
    physics->SetGravity(eng::vec3(0));
    // Switches off every pair of the 32 layers first. The three calls after it must stay after it,
    // or their pairs would be switched off again.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) physics->SetLayerCollision(a, b, false);
    physics->SetLayerCollision(kTrigger, kRoverBody, true);
    physics->SetLayerCollision(kTrigger, kDrill, true);
    physics->SetLayerCollision(kItem, kGround, true);

    scene.world.BeginBuild();
    scene.rover->SetLayer(kRoverBody);
    roverBody = scene.rover->AddComponent<eng::Rigidbody>();
    // With height and rotation locked the rover stays level, so the drill keeps its place in front
    // of it.
    roverBody->SetConstraints(eng::kFreezeRotation | eng::kFreezePositionY);
    scene.rover->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(1, 0.6f, 1.4f));
    driver = scene.rover->AddComponent<Driver>();
    driver->body = roverBody;
    eng::SceneObject* drill = scene.world.CreateObject("Drill", scene.rover);
    drill->SetLayer(kDrill);
    drill->SetLocalPosition(eng::vec3(0, 0.35f, 0.85f));
    drill->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.7f, 0.4f, 0.3f));
    scene.world.EndBuild();
  }

  // A complete coal item that lies on the ground. It has a solid body on the item layer and a
  // child with a larger sphere as its pick-up trigger. Touching the sphere sends the item to the
  // inventory and then takes its physics off.
  static eng::Template GroundCoal() {
    return eng::Template("Coal Item", [](eng::SceneObject& root) {
      eng::World& w = root.world();
      root.SetLayer(kItem);
      w.CreateObject("GFX", &root);
      root.AddComponent<game::ResourceStored>()->type = ResourceType::Coal;
      auto* transition = root.AddComponent<game::TransitionResource>();
      transition->transitionSpeed = 12;
      root.AddComponent<game::ScaleResource>();
      root.AddComponent<eng::Rigidbody>()->SetUseGravity(false);
      root.AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.25f));
      root.AddComponent<game::ResourcePhysics>();
      root.AddComponent<game::AttractResource>();
      root.AddComponent<game::RemoveResourcePhysics>();
      eng::SceneObject* trigger = w.CreateObject("Pick-up", &root);
      trigger->SetLayer(kTrigger);
      // Starts switched off, so a new item cannot be picked up at once, even when it appears
      // inside the rover's reach.
      trigger->SetActive(false);
      auto* sphere = trigger->AddComponent<eng::SphereCollider>();
      sphere->SetTrigger(true);
      sphere->SetRadius(0.5f);
      auto* action = trigger->AddComponent<game::TriggerEnterAction>();
      // The callback holds a Ref and not the raw pointer, because a Ref tests false once its
      // target is gone and the callback can then return.
      eng::Ref<game::TransitionResource> t(transition);
      action->action.Subscribe([t] {
        if (!t) return;
        t->TransitionToInventory();
        if (auto* remove = t->gameObject()->GetComponent<game::RemoveResourcePhysics>()) remove->RemovePhysics();
      });
      // The transition and the CollectResourceTrigger below must be given the same child, the one
      // that carries the sphere.
      transition->playerTrigger = trigger;
      root.AddComponent<game::CollectResourceTrigger>()->trigger = trigger;
      root.AddComponent<game::EnableResourceTriggerDelay>();
    });
  }

  test_resources::Scene scene{3};
  eng::Rigidbody* roverBody = nullptr;
  Driver* driver = nullptr;
};

}  // namespace

TEST_F(PickupTest, ATouchedPickUpTriggerAddsTheItemOnceAndTakesItsPhysicsOff) {
  // The sphere reaches from z 0.45 to 1.45. It overlaps both the rover's box, which ends at 0.7,
  // and the drill's, from 0.7 to 1.0, so two colliders touch it and the item must still count
  // once.
  eng::SceneObject* item = scene.world.Instantiate(GroundCoal(), eng::vec3(0, 0.3f, 0.95f), eng::quat(1, 0, 0, 0));
  eng::SceneObject* trigger = item->FindChild("Pick-up");
  // 49 frames are 0.98 s, just short of the wait. The three frames further down bring it to 1.04
  // s.
  scene.world.RunFrames(49, 0.02f);
  EXPECT_FALSE(trigger->activeSelf()) << "the pick-up waits 1 s";
  EXPECT_EQ(scene.inventory->coalAmount, 0);
  scene.world.RunFrames(3, 0.02f);
  EXPECT_EQ(scene.Pile(ResourceType::Coal).GetCount(), 1);
  EXPECT_EQ(scene.inventory->coalAmount, 1);
  EXPECT_FALSE(trigger->activeSelf());
  // The components are looked for one frame later, as their removal need not be complete in the
  // frame of the touch.
  scene.world.Frame(0.02f);
  EXPECT_EQ(item->GetComponent<eng::Rigidbody>(), nullptr);
  EXPECT_EQ(item->GetComponent<game::ResourcePhysics>(), nullptr);
  EXPECT_EQ(scene.money->Money(), 0);
}
TEST_F(PickupTest, AStuckItemIsDrawnOnItsSlotWhileTheRoverDrives) {
  scene.store.SetInt("Coal", 2);
  scene.inventory->Load();
  scene.world.RunFrames(30, 0.02f);
  game::Stock& coal = scene.Pile(ResourceType::Coal);
  eng::SceneObject* item = coal.stockList[1].resource.get();
  driver->velocity = eng::vec3(3, 0, 4);
  for (int i = 0; i < 20; ++i) {
    // The check runs after every frame. At a speed of 5 the rover covers about 0.083 in 1/60 s, so
    // an item that lagged by one frame would miss the tolerance by far.
    scene.world.Frame(1.0f / 60);
    const eng::vec3 p = coal.GetLocalPosition(1);
    const eng::SceneObject& o = *coal.gameObject();
    // Turns the slot's local position into a world position along the pile's own axes.
    const eng::vec3 target = o.position() + o.right() * p.x + o.up() * p.y + o.forward() * p.z;
    EXPECT_NEAR(glm::distance(item->position(), target), 0, 1e-5f) << i;
  }
  // 20 frames at 4 per second are about 1.33. This makes sure that the rover did drive and the
  // loop did not compare things at rest.
  EXPECT_GT(scene.rover->position().z, 1.0f);
}

// A dropped item is thrown up and away from the rover at once, then, after its delay, pulled
// back towards it with a constant force.
TEST_F(PickupTest, ADroppedItemIsThrownAwayFromTheRoverThenPulledBack) {
  eng::Template drop("Drop", [](eng::SceneObject& root) {
    auto* rb = root.AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2);
    rb->SetDrag(0);
    root.AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
    auto* physics = root.AddComponent<game::ResourcePhysics>();
    physics->startThrowForce = 3;
    physics->upwardsForce = 1;
    auto* attract = root.AddComponent<game::AttractResource>();
    attract->attractionSpeed = 7;
  });
  eng::SceneObject* item = scene.world.Instantiate(drop, eng::vec3(0, 0, 10), eng::quat(1, 0, 0, 0));
  auto* rb = item->GetComponent<eng::Rigidbody>();
  scene.world.Frame(0.02f);
  // 3 x (up - towards the rover) / 2 kg.
  const eng::vec3 thrown = rb->velocity();
  // The rover is at the origin, so the direction towards it is (0, 0, -1). Up minus that is (0, 1,
  // 1), and times 3 / 2 it gives 1.5 upwards and 1.5 away.
  EXPECT_NEAR(thrown.x, 0, 1e-3f);
  EXPECT_NEAR(thrown.y, 1.5f, 1e-3f);
  EXPECT_NEAR(thrown.z, 1.5f, 1e-3f);
  scene.world.RunFrames(20, 0.02f);  // 0.42 s: not yet pulled
  EXPECT_NEAR(rb->velocity().z, 1.5f, 1e-3f);
  scene.world.RunFrames(25, 0.02f);
  // The limit is 1.5 - 0.525 = 0.975. After 46 frames, or 0.92 s, a pull that began at 0.5 s has
  // taken off more than that.
  EXPECT_LT(rb->velocity().z, 1.5f - 0.5f * 3.5f * 0.3f);  // 7 N on 2 kg for a good part of 0.4 s
}

// A lump whose pile on the rover is full is not pulled: it comes to rest and sleeps, and the
// pull wakes it once the pile has room again. A lump of another type goes on being pulled.
TEST_F(PickupTest, ALumpIsPulledOnlyWhileTheRoversPileOfItsTypeHasRoom) {
  // These lumps have no ResourcePhysics, so no throw sets them moving and any velocity comes from
  // the pull.
  const auto lump = [](ResourceType type) {
    return eng::Template("Lump", [type](eng::SceneObject& root) {
      auto* rb = root.AddComponent<eng::Rigidbody>();
      rb->SetUseGravity(false);
      rb->SetDrag(0);
      root.AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
      root.AddComponent<game::ResourceStored>()->type = type;
      root.AddComponent<game::AttractResource>();
    });
  };
  game::Stock& coalPile = scene.Pile(ResourceType::Coal);
  coalPile.Populate(coalPile.Capacity());
  ASSERT_TRUE(coalPile.IsFull());
  eng::SceneObject* coal = scene.world.Instantiate(lump(ResourceType::Coal), eng::vec3(0, 0, 10), eng::quat(1, 0, 0, 0));
  // The iron lies on the x axis and the coal on the z axis, so each pull shows in one component of
  // the velocity.
  eng::SceneObject* iron = scene.world.Instantiate(lump(ResourceType::Iron), eng::vec3(10, 0, 0), eng::quat(1, 0, 0, 0));
  auto* coalBody = coal->GetComponent<eng::Rigidbody>();
  auto* ironBody = iron->GetComponent<eng::Rigidbody>();
  scene.world.RunFrames(75, 0.02f);  // past the 0.5 s delay and the 0.4 s it takes to fall asleep
  EXPECT_FLOAT_EQ(glm::length(coalBody->velocity()), 0);
  EXPECT_TRUE(coalBody->IsSleeping());
  // An exact comparison: the lump must not have been pulled at all, not even a little.
  EXPECT_EQ(coal->position(), eng::vec3(0, 0, 10));
  EXPECT_LT(ironBody->velocity().x, -0.5f);
  EXPECT_FALSE(ironBody->IsSleeping());

  // One free slot is enough. The body is asleep here, so the pull has to wake it within 0.2 s.
  coalPile.Remove();
  scene.world.RunFrames(10, 0.02f);
  EXPECT_FALSE(coalBody->IsSleeping());
  EXPECT_LT(coalBody->velocity().z, -0.5f);
}

// A lump the pull presses against a wall stops being pulled and sleeps; a small turn of the
// pull leaves it resting, a larger one pulls it along the wall again.
TEST_F(PickupTest, ALumpHeldStillByTheGroundRestsUntilThePullTurns) {
  scene.world.BeginBuild();
  eng::SceneObject* wall = scene.world.CreateObject("Wall");
  wall->SetLayer(kGround);
  // The near face is at z = 9.6. With half its size of 0.125 the lump stops at about 9.725, after
  // travelling 0.275.
  wall->SetPosition(eng::vec3(0, 0, 9.5f));
  wall->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(20, 4, 0.2f));
  scene.world.EndBuild();
  const eng::Template lump("Lump", [](eng::SceneObject& root) {
    root.SetLayer(kItem);
    auto* rb = root.AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(0);
    root.AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.25f));
    root.AddComponent<game::ResourceStored>()->type = ResourceType::Coal;
    root.AddComponent<game::AttractResource>();
  });
  eng::SceneObject* coal = scene.world.Instantiate(lump, eng::vec3(0, 0, 10), eng::quat(1, 0, 0, 0));
  auto* body = coal->GetComponent<eng::Rigidbody>();
  auto* attract = coal->GetComponent<game::AttractResource>();
  // 0.8 s leaves 0.3 s of pull after the delay. That is enough to reach the wall, but too short to
  // count as held still.
  scene.world.RunFrames(40, 0.02f);
  EXPECT_FALSE(attract->resting()) << "pulled onto the wall";
  EXPECT_LT(coal->position().z, 9.8f);
  scene.world.RunFrames(60, 0.02f);  // 0.5 s held still, then 0.4 s to fall asleep
  EXPECT_TRUE(attract->resting());
  EXPECT_TRUE(body->IsSleeping());
  const eng::vec3 rest = coal->position();

  scene.rover->SetPosition(eng::vec3(1, 0, 0));  // a turn of about 6 degrees
  scene.world.RunFrames(20, 0.02f);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(coal->position(), rest);

  // From about (0, 0, 9.725) the pull now points almost straight along +x, a turn of nearly 90
  // degrees. The wall is 20 wide, so the lump has room to slide.
  scene.rover->SetPosition(eng::vec3(10, 0, 9));  // the pull now runs along the wall
  scene.world.RunFrames(10, 0.02f);
  EXPECT_FALSE(attract->resting());
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_GT(body->velocity().x, 0.5f);
}

// A lump nobody picks up sinks into the ground and goes once its lifetime is over; one picked
// up before that stays in the pile.
TEST_F(PickupTest, AnUnclaimedLumpSinksAndGoesAfterItsLifetimeAndAPickedUpOneStays) {
  const eng::Template coal = GroundCoal();
  // Captures the ground template by value and builds it into the same root, so the lump can be
  // picked up as usual and has the sinking on top.
  const eng::Template sinking("Sinking Coal", [coal](eng::SceneObject& root) {
    coal.Build(root);
    auto* sink = root.AddComponent<game::SinkResource>();
    sink->lifetime = 3;
    sink->sinkTime = 0.5f;
    sink->depth = 0.4f;
  });
  eng::SceneObject* far = scene.world.Instantiate(sinking, eng::vec3(200, 0, 0), eng::quat(1, 0, 0, 0));
  eng::SceneObject* near = scene.world.Instantiate(sinking, eng::vec3(0, 0.3f, 0.95f), eng::quat(1, 0, 0, 0));
  // `far` is a plain pointer to an object that is going to be destroyed, so farRef is tested
  // before each later use of it.
  eng::Ref<eng::SceneObject> farRef(far), nearRef(near);
  scene.world.RunFrames(145, 0.02f);  // 2.9 s
  ASSERT_TRUE(farRef);
  EXPECT_FALSE(far->GetComponent<eng::Rigidbody>()->isKinematic());
  EXPECT_EQ(scene.Pile(ResourceType::Coal).GetCount(), 1) << "the near one was picked up";
  scene.world.RunFrames(10, 0.02f);  // 3.1 s: sinking
  ASSERT_TRUE(farRef);
  // Sinking takes the body out of the simulation and switches its collider off, so the ground
  // cannot hold the lump up.
  EXPECT_TRUE(far->GetComponent<eng::Rigidbody>()->isKinematic());
  EXPECT_FALSE(far->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_LT(far->position().y, 0);
  // Sinking ends at 3 + 0.5 = 3.5 s. By 3.7 s the far lump must be gone, while the near one, of
  // the same age, is still in slot 0.
  scene.world.RunFrames(30, 0.02f);  // 3.7 s
  EXPECT_FALSE(farRef);
  ASSERT_TRUE(nearRef);
  EXPECT_EQ(scene.Pile(ResourceType::Coal).GetCount(), 1);
  EXPECT_TRUE(scene.Pile(ResourceType::Coal).Holds(near, 0));
}
