#pragma once
// Fires its action when another collider leaves this object's trigger volume (isTriggerVolume)
// or when a solid contact of this object ends (otherwise).
#include "core/trigger_action.h"

namespace game {

class TriggerExitAction final : public TriggerAction {
 public:
  void OnTriggerExit(eng::Collider* other) override;
  void OnCollisionExit(const eng::Collision& collision) override;
};

}  // namespace game
