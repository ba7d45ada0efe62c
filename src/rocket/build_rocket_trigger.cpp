#include "rocket/build_rocket_trigger.h"

#include "engine/log.h"
#include "engine/world.h"
#include "rocket/rocket_building.h"

namespace game {

namespace {
// Timers that add float step lengths fall just short of exact multiples.
constexpr float kTimerTolerance = 1e-5f;
}  // namespace

void BuildRocketTrigger::GetFromPlayerOverTime() {
  timer += eng::Time::kFixedDeltaTime;
  if (timer + kTimerTolerance < transferItemCooldown) return;
  timer = 0;
  if (rocketBuilding) {
    rocketBuilding->TakeModuleFromPlayer();
  } else if (!warned_) {
    warned_ = true;
    eng::log::Warning("pad trigger '" + gameObject()->name + "' has no RocketBuilding; no module is taken");
  }
}

}  // namespace game
