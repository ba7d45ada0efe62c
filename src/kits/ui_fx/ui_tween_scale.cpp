/*
 * Sets the start keyframe's scale at once and tweens to a given keyframe's scale over its
 * duration, both on the element's scene object.
 */
#include "kits/ui_fx/ui_tween_scale.h"

namespace game {

void UITweenScale::SetupStartState() {
  if (toAnimate) toAnimate->gameObject()->SetLocalScale(startKeyframe.targetScale);
}

eng::TweenHandle UITweenScale::TweenTo(eng::TweenSystem& tweens, eng::RectTransform& element,
                                       const UITweenerScaleKeyframe& keyframe) {
  return tweens.Scale(element.gameObject(), keyframe.targetScale, keyframe.duration);
}

}  // namespace game
