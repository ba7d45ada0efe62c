#pragma once
// Animates an interface element's scale (its object's local scale) through keyframes.
#include "engine/rect_transform.h"
#include "kits/ui_fx/keyframe_tweener.h"

namespace game {

struct UITweenerScaleKeyframe {
  eng::vec3 targetScale{1};
  eng::Ease tweenEase = eng::Ease::OutQuad;
  float delay = 0;
  float duration = 0;
  bool loop = false;
  bool useUnscaledTime = false;
};

class UITweenScale final : public KeyframeTweener<UITweenerScaleKeyframe, eng::RectTransform> {
 public:
  void SetupStartState() override;

 protected:
  eng::TweenHandle TweenTo(eng::TweenSystem& tweens, eng::RectTransform& element, const UITweenerScaleKeyframe& keyframe) override;
};

}  // namespace game
