/*
 * Supplies the position part of the keyframe walk, adding a random offset to each target.
 */
#include "kits/ui_fx/ui_tween_position.h"

#include <cmath>

namespace game {

void UITweenPosition::SetupStartState() {
  if (toAnimate) toAnimate->anchoredPosition = startKeyframe.targetPosition;
}

eng::TweenHandle UITweenPosition::TweenTo(eng::TweenSystem& tweens, eng::RectTransform& element,
                                          const UITweenerPositionKeyframe& keyframe) {
  eng::Random& random = world().effectsRandom();
  // A spread of 10 or -10 both give offsets from -10 to 10. The draw is repeated whenever the
  // keyframe plays, so a loop can end elsewhere each round.
  const float x = std::fabs(keyframe.randomizePositionX), y = std::fabs(keyframe.randomizePositionY);
  const eng::vec2 offset{random.Range(-x, x), random.Range(-y, y)};
  return tweens.MoveAnchored(&element, keyframe.targetPosition + offset, keyframe.duration);
}

}  // namespace game
