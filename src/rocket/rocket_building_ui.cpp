/*
 * Writes the built and needed module counts, then pulses the panel: one tween enlarges it and a
 * delayed task shrinks it again.
 */
#include "rocket/rocket_building_ui.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "rocket/rocket.h"
#include "rocket/rocket_building.h"

namespace game {

namespace {
constexpr float kScaleSeconds = 0.5f;
}  // namespace

void RocketBuildingUI::Start() { RefreshUI(); }

void RocketBuildingUI::RefreshUI() {
  if (!rocketBuilding || !rocket) {
    if (!warned_)
      eng::log::Warning(std::string("rocket counter has no ") + (rocket ? "RocketBuilding" : "Rocket") + "; it is not written");
    warned_ = true;
    return;
  }
  // Before the capsule is placed the pad counts no parts at all.
  const int built = std::max(rocketBuilding->GetRocketModulesCount() - 1, 0);
  // Both numbers leave out the capsule: three parts on the stack of a five-part rocket read "2/4".
  if (rocketModulesDisplay)
    rocketModulesDisplay->text = std::to_string(built) + "/" + std::to_string(rocket->ModulesRequired() - 1);

  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!canvas || !tweens) return;
  tweens->Scale(canvas.get(), increasedScale, kScaleSeconds);
  // Without this cancel, an earlier refresh's task would shrink the panel before the new wait is
  // over.
  backToNormalScaleTask.Cancel();
  backToNormalScaleTask = After(backToNormalScaleCooldown, [this, tweens] {
    if (canvas) tweens->Scale(canvas.get(), normalScale, kScaleSeconds);
  });
}

}  // namespace game
