#pragma once
// Fires its action in every physics step while another collider is inside this object's trigger
// volume (isTriggerVolume) or while a solid contact of this object lasts (otherwise).
#include "core/trigger_action.h"

namespace game {

class TriggerStayAction final : public TriggerAction {
 public:
  void OnTriggerStay(eng::Collider* other) override;
  void OnCollisionStay(const eng::Collision& collision) override;
};

}  // namespace game
