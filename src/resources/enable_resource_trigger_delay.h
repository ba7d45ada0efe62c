#pragma once
// Switches a fresh ground item's pick-up trigger on after a delay of game time, so the item is
// not collected the moment it drops.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/tasks.h"
#include "resources/collect_resource_trigger.h"

namespace game {

class EnableResourceTriggerDelay final : public eng::Component {
 public:
  eng::Ref<CollectResourceTrigger> collectResourceTrigger;  // on the same object
  float delay = 1;                                          // seconds of game time
  eng::TaskHandle enableTriggerTask;

  void Awake() override;
  // Cancels the pending switch-on and disables this component.
  void Stop();
};

}  // namespace game
