/*
 * Routes the end of an overlap or a solid contact to the shared filter, with isTriggerVolume
 * choosing which kind counts.
 */
#include "core/trigger_exit_action.h"

#include "engine/collider.h"
#include "engine/collision.h"

namespace game {

void TriggerExitAction::OnTriggerExit(eng::Collider* other) {
  if (isTriggerVolume && other) Handle(other->gameObject());
}

void TriggerExitAction::OnCollisionExit(const eng::Collision& collision) {
  if (!isTriggerVolume) Handle(collision.gameObject);
}

}  // namespace game
