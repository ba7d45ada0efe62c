/*
 * Animates the LEDOff material to the lit colour and back, each way taking half of blinkDuration.
 * Start must run before Blink, because it reads both colours and works out animationTime.
 */
#include "mining/led_blink.h"

#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

void LEDBlink::Start() {
  if (LEDOn) LEDOnColor = LEDOn->color();
  if (LEDOff) LEDOffColor = LEDOff->color();
  animationTime = blinkDuration * 0.5f;
}

void LEDBlink::Blink() {
  if (!LEDOff || !world().GetSystem<eng::TweenSystem>()) {
    eng::log::Warning(LEDOff ? "no tween system; the LED does not blink" : "LEDBlink has no material to blink");
    return;
  }
  for (int i = 0; i < blinkRepeat; ++i) SingleBlink();
}

// Bound to this component, so neither half outlives the blinking LED.
void LEDBlink::SingleBlink() {
  eng::TweenSystem& tweens = *world().GetSystem<eng::TweenSystem>();
  // The way back starts from the completion callback, so it begins only once the lit colour is
  // reached; LEDOff is checked again because time has passed since Blink tested it.
  tweens.Color(LEDOff, LEDOnColor, animationTime).SetEase(blinkEase).BindTo(this).OnComplete([this, &tweens] {
    if (LEDOff) tweens.Color(LEDOff, LEDOffColor, animationTime).SetEase(blinkEase).BindTo(this);
  });
}

}  // namespace game
