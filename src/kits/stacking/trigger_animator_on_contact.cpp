/*
 * Filters contacts by layer and sets opened before looking for the animator, so a missing animator
 * also uses up the single opening and warns once.
 */
#include "kits/stacking/trigger_animator_on_contact.h"

#include "engine/collider.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace game {

void TriggerAnimatorOnContact::OnTriggerEnter(eng::Collider* other) {
  if (opened || !other || other->gameObject()->layer() != collisionLayer) return;
  opened = true;
  if (doorAnimator)
    doorAnimator->SetTrigger(triggerName);
  else
    eng::log::Warning("door trigger '" + gameObject()->name + "' has no animator; the door stays shut");
}

}  // namespace game
