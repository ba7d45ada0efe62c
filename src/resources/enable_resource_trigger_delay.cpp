/*
 * Awake finds the trigger switch on its own object and schedules one delayed call to turn it on,
 * keeping the handle so that Stop can cancel it.
 */
#include "resources/enable_resource_trigger_delay.h"

#include "engine/log.h"
#include "engine/scene_object.h"

namespace game {

void EnableResourceTriggerDelay::Awake() {
  collectResourceTrigger = gameObject()->GetComponent<CollectResourceTrigger>();
  if (!collectResourceTrigger) {
    eng::log::Warning("item '" + gameObject()->name + "' has no CollectResourceTrigger; its pick-up stays off");
    return;
  }
  enableTriggerTask = After(delay, [this] {
    // Checked again, as the component may be gone when the delay ends.
    if (collectResourceTrigger) collectResourceTrigger->EnableTrigger(true);
  });
}

void EnableResourceTriggerDelay::Stop() {
  enableTriggerTask.Cancel();
  SetEnabled(false);
}

}  // namespace game
