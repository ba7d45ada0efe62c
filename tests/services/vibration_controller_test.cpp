/*
 * Checks which haptic patterns the controller asks for, and that switching it off outlasts the
 * controller itself. Each test builds a controller in a bare world over an in-memory store, then
 * reads back the patterns the world's haptics recorded. A restart is acted out by destroying the
 * controller and building a second one in the same world, so the stored setting and the recorded
 * list carry over.
 */
#include "services/vibration_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/haptics.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

using eng::HapticPattern;
using game::VibrationController;

struct VibrationFixture : ::testing::Test {
  // Declared before the world, so it is destroyed after the world that was given its address.
  eng::MemoryPrefStore store;
  eng::World world;

  VibrationController* Build() {
    world.SetPrefs(&store);
    return world.CreateObject("Haptics")->AddComponent<VibrationController>();
  }
  const std::vector<HapticPattern>& played() { return static_cast<eng::RecordingHaptics&>(world.haptics()).played(); }
};

TEST_F(VibrationFixture, EachOperationAsksForItsOwnPattern) {
  VibrationController* v = Build();
  v->SelectionVibration();
  v->SuccessVibration();
  v->WarningVibration();
  v->FailureVibration();
  v->MediumVibration();
  v->RigidVibration();
  EXPECT_EQ(played(), (std::vector<HapticPattern>{HapticPattern::Selection, HapticPattern::Success, HapticPattern::Warning,
                                                  HapticPattern::Failure, HapticPattern::MediumImpact,
                                                  HapticPattern::RigidImpact}));
}

TEST_F(VibrationFixture, SwitchingOffStopsTheNextPatternAndStaysOffAtTheNextStart) {
  VibrationController* v = Build();
  v->SuccessVibration();
  EXPECT_FALSE(v->ToggleHaptics());
  v->SuccessVibration();
  EXPECT_EQ(played().size(), 1u);
  EXPECT_EQ(store.GetInt("HapticsAllowed", -1), 0);

  // With the device switched back on, the silence checked below has to come from the stored 0.
  world.haptics().SetEnabled(true);  // whatever the device was left at
  world.Destroy(v->gameObject());
  world.Frame(0.02f);
  VibrationController* next = Build();
  EXPECT_FALSE(next->AreHapticsAllowed());
  next->RigidVibration();
  EXPECT_EQ(played().size(), 1u);
  EXPECT_TRUE(next->ToggleHaptics());
  next->RigidVibration();
  EXPECT_EQ(played().size(), 2u);
}

}  // namespace
