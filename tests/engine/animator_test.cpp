#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/world.h"

using namespace eng;

// A trigger is taken once by the animation that reacts to it, however often it was set before.
TEST(AnimatorTest, TriggerIsConsumedOncePerSettingAndCounted) {
  World world;
  Animator* animator = world.CreateObject("Door")->AddComponent<Animator>();
  EXPECT_FALSE(animator->ConsumeTrigger("Open"));
  animator->SetTrigger("Open");
  animator->SetTrigger("Open");
  EXPECT_TRUE(animator->ConsumeTrigger("Open"));
  EXPECT_FALSE(animator->ConsumeTrigger("Open"));
  EXPECT_EQ(animator->TriggerCount("Open"), 2);
  EXPECT_EQ(animator->TriggerCount("Close"), 0);
  EXPECT_FALSE(animator->GetBool("Open")) << "triggers and flags are apart";
}
