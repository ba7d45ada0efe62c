/*
 * Checks that the component starts the social backend once and reports an activation when that
 * start-up completes and again on a resume, while a pause reports none.
 */
#include "services/social_sdk_init.h"

#include <gtest/gtest.h>

#include "engine/social.h"
#include "engine/world.h"

namespace {

TEST(SocialSDKInit, StartsOnceThenReportsAnActivationAtStartAndAtEachResume) {
  eng::World world;
  world.CreateObject("Social")->AddComponent<game::SocialSDKInit>();
  auto& social = static_cast<eng::NullSocial&>(world.social());
  EXPECT_EQ(social.inits(), 1);
  EXPECT_EQ(social.activations(), 1);  // from the start-up's completion
  world.NotifyPause(true);
  EXPECT_EQ(social.activations(), 1);
  world.NotifyPause(false);
  EXPECT_EQ(social.inits(), 1);
  EXPECT_EQ(social.activations(), 2);
}

}  // namespace
