/*
 * Passes a contact through the filters in turn; one rejected by layer or tag does not use up a
 * one-shot.
 */
#include "core/trigger_action.h"

#include <algorithm>

#include "engine/scene_object.h"

namespace game {

void TriggerAction::Handle(const eng::SceneObject* other) {
  if (!other) return;
  if (triggerOnce && triggered) return;
  if (!collideWithLayer.empty() &&
      std::find(collideWithLayer.begin(), collideWithLayer.end(), other->layer()) == collideWithLayer.end())
    return;
  if (!collideWithTags.empty() &&
      std::find(collideWithTags.begin(), collideWithTags.end(), other->tag) == collideWithTags.end())
    return;
  // Set before the call, so a contact caused by the action itself cannot fire a one-shot twice.
  triggered = true;
  action.Invoke();
}

}  // namespace game
