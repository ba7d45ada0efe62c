/*
 * Joins a fill-amount keyframe record to the shared keyframe walk, leaving only the start state
 * and the tween to the class.
 */
#pragma once
// Animates the fill amount of an image through keyframes.
#include "engine/image.h"
#include "kits/ui_fx/keyframe_tweener.h"

namespace game {

// KeyframeTweener reads the fields after the target by name, so they must keep these names.
struct UITweenerFillAmountKeyframe {
  float targetFillAmount = 1;
  eng::Ease tweenEase = eng::Ease::OutQuad;
  float delay = 0;
  float duration = 0;
  bool loop = false;
  bool useUnscaledTime = false;
};

class UITweenFillAmount final : public KeyframeTweener<UITweenerFillAmountKeyframe, eng::Image> {
 public:
  void SetupStartState() override;

 protected:
  eng::TweenHandle TweenTo(eng::TweenSystem& tweens, eng::Image& element, const UITweenerFillAmountKeyframe& keyframe) override;
};

}  // namespace game
