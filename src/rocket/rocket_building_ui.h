#pragma once
// The counter above the launch pad: modules built against modules needed ("2/4"). Each refresh
// enlarges it until backToNormalScaleCooldown seconds of game time after the last one.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/tasks.h"
#include "engine/ui.h"

namespace game {

class Rocket;
class RocketBuilding;

class RocketBuildingUI final : public eng::Component {
 public:
  eng::Ref<eng::Text> rocketModulesDisplay;
  eng::Ref<Rocket> rocket;
  eng::Ref<RocketBuilding> rocketBuilding;
  eng::Ref<eng::SceneObject> canvas;  // the counter's panel, scaled as a whole
  eng::vec3 normalScale{1};
  eng::vec3 increasedScale{1};
  float backToNormalScaleCooldown = 0;  // seconds of game time (scene setting)
  eng::TaskHandle backToNormalScaleTask;

  void Start() override;

  // Writes the counter and enlarges the panel for a while (0.5 s tweens, the library's easing).
  void RefreshUI();

 private:
  bool warned_ = false;
};

}  // namespace game
