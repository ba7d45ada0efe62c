#pragma once
// Animates an interface element's anchored position through keyframes, each target shifted by a
// random offset within its bounds, drawn anew every time the keyframe plays.
#include "engine/rect_transform.h"
#include "kits/ui_fx/keyframe_tweener.h"

namespace game {

struct UITweenerPositionKeyframe {
  eng::vec2 targetPosition{0};  // anchored position, canvas units
  float randomizePositionX = 0;  // each play adds a uniform offset within plus or minus this
  float randomizePositionY = 0;
  eng::Ease tweenEase = eng::Ease::OutQuad;
  float delay = 0;
  float duration = 0;
  bool loop = false;
  bool useUnscaledTime = false;
};

class UITweenPosition final : public KeyframeTweener<UITweenerPositionKeyframe, eng::RectTransform> {
 public:
  void SetupStartState() override;

 protected:
  eng::TweenHandle TweenTo(eng::TweenSystem& tweens, eng::RectTransform& element, const UITweenerPositionKeyframe& keyframe) override;
};

}  // namespace game
