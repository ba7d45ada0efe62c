#pragma once
// Fires its action when another collider enters this object's trigger volume (isTriggerVolume)
// or when a solid contact of this object begins (otherwise).
#include "core/trigger_action.h"

namespace game {

class TriggerEnterAction final : public TriggerAction {
 public:
  void OnTriggerEnter(eng::Collider* other) override;
  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace game
