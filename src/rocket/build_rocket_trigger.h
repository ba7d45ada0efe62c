#pragma once
// The launch pad's transfer: while the rover stays in the pad's trigger volume, one module per
// transferItemCooldown seconds moves from the rover into the rocket.
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class RocketBuilding;

class BuildRocketTrigger final : public eng::Component {
 public:
  eng::Ref<RocketBuilding> rocketBuilding;
  float transferItemCooldown = 0;  // seconds between two modules (scene setting)
  float timer = 0;                 // seconds since the last module

  // Bound to the pad's TriggerStayAction, so called every physics step while the rover is on the
  // pad: adds the step length and takes a module when the cooldown is reached.
  void GetFromPlayerOverTime();

 private:
  bool warned_ = false;
};

}  // namespace game
