/*
 * Passes stay callbacks on to Handle, with isTriggerVolume deciding which of the two kinds gets
 * through.
 */
#include "core/trigger_stay_action.h"

#include "engine/collider.h"
#include "engine/collision.h"

namespace game {

void TriggerStayAction::OnTriggerStay(eng::Collider* other) {
  if (isTriggerVolume && other) Handle(other->gameObject());
}

void TriggerStayAction::OnCollisionStay(const eng::Collision& collision) {
  if (!isTriggerVolume) Handle(collision.gameObject);
}

}  // namespace game
