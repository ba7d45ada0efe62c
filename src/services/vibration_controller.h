#pragma once
// The six haptic patterns and the haptics switch, stored under "HapticsAllowed" and applied to
// the device at once.
#include <string>

#include "core/save_keys.h"
#include "engine/component.h"

namespace game {

class VibrationController final : public eng::Component {
 public:
  static VibrationController* instance;

  bool hapticsAllowed = true;
  std::string hapticsAllowedKey = keys::kHapticsAllowed.name;

  bool AreHapticsAllowed() const { return hapticsAllowed; }
  bool ToggleHaptics();
  void SelectionVibration();
  void SuccessVibration();
  void WarningVibration();
  void FailureVibration();
  void MediumVibration();
  void RigidVibration();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
