/*
 * Sets the referenced object active or inactive; with no object set it only warns.
 */
#include "resources/collect_resource_trigger.h"

#include "engine/log.h"

namespace game {

void CollectResourceTrigger::EnableTrigger(bool tof) {
  if (!trigger) {
    eng::log::Warning("item '" + gameObject()->name + "' has no pick-up trigger to switch");
    return;
  }
  trigger->SetActive(tof);
}

}  // namespace game
