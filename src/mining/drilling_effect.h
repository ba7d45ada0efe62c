#pragma once
// The rover's drilling particles: they play while the rover makes mining progress and stop
// stopAfter seconds after the last drilling frame.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render_data.h"

namespace game {

class DrillingEffect final : public eng::Component {
 public:
  eng::Ref<eng::ParticleSystem> drillingParticleEffect;
  float lastTriggered = 0;  // game time of the last drilling frame, seconds
  float stopAfter = 0;      // scene setting, seconds

  void Awake() override;
  void Update() override;

  void StartDrilling();
};

}  // namespace game
