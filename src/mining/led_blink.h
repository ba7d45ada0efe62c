#pragma once
// Blinks an LED material: its colour tweens to the lit colour and back, from a scene-wired event.
#include <memory>

#include "engine/component.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/render_data.h"

namespace game {

class LEDBlink final : public eng::Component {
 public:
  std::shared_ptr<eng::Material> LEDOn;   // the lit look
  std::shared_ptr<eng::Material> LEDOff;  // the material that is animated
  eng::vec4 LEDOnColor{1};
  eng::vec4 LEDOffColor{1};
  float blinkDuration = 0;  // seconds
  int blinkRepeat = 1;
  float animationTime = 0;  // half of blinkDuration
  eng::Ease blinkEase = eng::Ease::InOutSine;

  void Start() override;

  // Runs the single blink blinkRepeat times, all starting now on the same material.
  void Blink();

 private:
  void SingleBlink();
};

}  // namespace game
