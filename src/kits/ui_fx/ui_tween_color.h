#pragma once
// Animates the colour of an image or a text label through keyframes.
#include "engine/graphic.h"
#include "kits/ui_fx/keyframe_tweener.h"

namespace game {

struct UITweenerColorKeyframe {
  eng::vec4 targetColor{1};
  eng::Ease tweenEase = eng::Ease::OutQuad;
  float delay = 0;
  float duration = 0;
  bool loop = false;
  bool useUnscaledTime = false;
};

class UITweenColor final : public KeyframeTweener<UITweenerColorKeyframe, eng::Graphic> {
 public:
  void SetupStartState() override;

 protected:
  eng::TweenHandle TweenTo(eng::TweenSystem& tweens, eng::Graphic& element, const UITweenerColorKeyframe& keyframe) override;
};

}  // namespace game
