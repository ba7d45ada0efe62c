/*
 * Supplies the fill part of the keyframe walk: Play sets the start amount directly, then each
 * keyframe tweens from wherever the fill stands.
 */
#include "kits/ui_fx/ui_tween_fill_amount.h"

namespace game {

void UITweenFillAmount::SetupStartState() {
  if (toAnimate) toAnimate->fillAmount = startKeyframe.targetFillAmount;
}

eng::TweenHandle UITweenFillAmount::TweenTo(eng::TweenSystem& tweens, eng::Image& element,
                                            const UITweenerFillAmountKeyframe& keyframe) {
  return tweens.Fill(&element, keyframe.targetFillAmount, keyframe.duration);
}

}  // namespace game
