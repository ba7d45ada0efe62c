/*
 * Snaps the element to the start keyframe's angles, then turns it towards a given keyframe; both
 * act on its scene object, and without an element the snap does nothing.
 */
#include "kits/ui_fx/ui_tween_rotation.h"

namespace game {

void UITweenRotation::SetupStartState() {
  if (toAnimate) toAnimate->gameObject()->SetLocalEulerAngles(startKeyframe.targetRotation);
}

eng::TweenHandle UITweenRotation::TweenTo(eng::TweenSystem& tweens, eng::RectTransform& element,
                                          const UITweenerRotationKeyframe& keyframe) {
  return tweens.RotateLocal(element.gameObject(), keyframe.targetRotation, keyframe.duration);
}

}  // namespace game
