/*
 * Keeps the haptics switch in step between a field, the preference store and the device, and plays
 * one fixed pattern for each kind of feedback. Awake loads the switch and hands it to the device;
 * ToggleHaptics flips it, stores it and hands it on. The play calls do not look at the switch
 * themselves: only SetEnabled carries it to the device.
 */
#include "services/vibration_controller.h"

#include "engine/haptics.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace game {

using eng::HapticPattern;

VibrationController* VibrationController::instance = nullptr;

void VibrationController::Awake() {
  instance = this;
  // Without a store the field keeps its initial true. A stored number other than 1 counts as off.
  if (const eng::PrefStore* store = world().prefs())
    hapticsAllowed = store->GetInt(hapticsAllowedKey, keys::kHapticsAllowed.defaultValue ? 1 : 0) == 1;
  world().haptics().SetEnabled(hapticsAllowed);
}

void VibrationController::OnDestroy() {
  // A later Awake may have put another object here, which an older one must not clear.
  if (instance == this) instance = nullptr;
}

bool VibrationController::ToggleHaptics() {
  hapticsAllowed = !hapticsAllowed;
  if (eng::PrefStore* store = world().prefs()) store->SetInt(hapticsAllowedKey, hapticsAllowed ? 1 : 0);
  world().haptics().SetEnabled(hapticsAllowed);
  return hapticsAllowed;
}

void VibrationController::SelectionVibration() { world().haptics().Play(HapticPattern::Selection); }
void VibrationController::SuccessVibration() { world().haptics().Play(HapticPattern::Success); }
void VibrationController::WarningVibration() { world().haptics().Play(HapticPattern::Warning); }
void VibrationController::FailureVibration() { world().haptics().Play(HapticPattern::Failure); }
void VibrationController::MediumVibration() { world().haptics().Play(HapticPattern::MediumImpact); }
void VibrationController::RigidVibration() { world().haptics().Play(HapticPattern::RigidImpact); }

}  // namespace game
