/*
 * Routes the beginning of an overlap or a solid contact to the shared filter; isTriggerVolume lets
 * just one kind through.
 */
#include "core/trigger_enter_action.h"

#include "engine/collider.h"
#include "engine/collision.h"

namespace game {

void TriggerEnterAction::OnTriggerEnter(eng::Collider* other) {
  if (isTriggerVolume && other) Handle(other->gameObject());
}

void TriggerEnterAction::OnCollisionEnter(const eng::Collision& collision) {
  if (!isTriggerVolume) Handle(collision.gameObject);
}

}  // namespace game
