/*
 * Rolls balls through a trigger volume and counts how often the animator tied to it receives its
 * trigger. SetUp builds volume and door anew for each test, and each roll creates its own ball and
 * checks that it came out on the far side, so a count that stays put cannot come from a ball that
 * stopped short.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "kits/stacking/trigger_animator_on_contact.h"
#include "stacking_scene.h"

using namespace game;
using stackingtest::StackingTest;

namespace {

class DoorTriggerTest : public StackingTest {
 protected:
  void SetUp() override {
    AddPhysics().SetGravity(eng::vec3(0));
    eng::SceneObject* volume = world.CreateObject("DoorVolume");
    auto* box = volume->AddComponent<eng::BoxCollider>();
    box->SetSize(eng::vec3(2));
    box->SetTrigger(true);
    door = volume->AddComponent<TriggerAnimatorOnContact>();
    door->collisionLayer = 8;
    door->triggerName = "Open";
    door->doorAnimator = world.CreateObject("Door")->AddComponent<eng::Animator>();
    Frame();
  }
  // A ball on `layer` that rolls through the volume.
  void RollThrough(int layer) {
    eng::SceneObject* ball = world.CreateObject("Ball");
    ball->SetLayer(layer);
    ball->SetPosition(eng::vec3(-4, 0, 0));
    ball->AddComponent<eng::SphereCollider>();
    auto* body = ball->AddComponent<eng::Rigidbody>();
    Frame();
    // With gravity off the ball keeps to the x axis: 1.2 s at 8 units/s takes it from -4 to about
    // 5.6.
    body->SetVelocity(eng::vec3(8, 0, 0));
    RunSeconds(1.2);
    ASSERT_GT(ball->position().x, 3);
  }
  int Opens() const { return door->doorAnimator->TriggerCount("Open"); }
  TriggerAnimatorOnContact* door = nullptr;
};

}  // namespace

TEST_F(DoorTriggerTest, OpensOnceForTheFirstObjectOfItsLayer) {
  // The other layer goes first, while the door has not fired; later, an unchanged count would not
  // show that the layer was the reason.
  RollThrough(3);
  EXPECT_EQ(Opens(), 0) << "another layer leaves the door shut";
  EXPECT_FALSE(door->opened);
  RollThrough(8);
  EXPECT_EQ(Opens(), 1);
  EXPECT_TRUE(door->opened);
  RollThrough(8);
  EXPECT_EQ(Opens(), 1) << "a second object after it fired changes nothing";
}
