#pragma once
// Turns an interface element (its object's local rotation) through keyframes of Euler angles, each
// by the shortest way.
#include "engine/rect_transform.h"
#include "kits/ui_fx/keyframe_tweener.h"

namespace game {

struct UITweenerRotationKeyframe {
  eng::vec3 targetRotation{0};  // local Euler angles, degrees
  eng::Ease tweenEase = eng::Ease::OutQuad;
  float delay = 0;
  float duration = 0;
  bool loop = false;
  bool useUnscaledTime = false;
};

class UITweenRotation final : public KeyframeTweener<UITweenerRotationKeyframe, eng::RectTransform> {
 public:
  void SetupStartState() override;

 protected:
  eng::TweenHandle TweenTo(eng::TweenSystem& tweens, eng::RectTransform& element, const UITweenerRotationKeyframe& keyframe) override;
};

}  // namespace game
