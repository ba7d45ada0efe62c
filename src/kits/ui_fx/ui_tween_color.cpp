/*
 * Supplies the colour part of the keyframe walk: the start colour is set at once, and the base
 * adds ease, delay and completion to each tween.
 */
#include "kits/ui_fx/ui_tween_color.h"

namespace game {

void UITweenColor::SetupStartState() {
  if (toAnimate) toAnimate->color = startKeyframe.targetColor;
}

eng::TweenHandle UITweenColor::TweenTo(eng::TweenSystem& tweens, eng::Graphic& element,
                                       const UITweenerColorKeyframe& keyframe) {
  return tweens.Color(&element, keyframe.targetColor, keyframe.duration);
}

}  // namespace game
