#pragma once
// Size changes of an item's visual (its first child), as short tweens.
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/tween.h"

namespace game {

class Stock;

class ScaleResource final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> gfx;  // the visual: first child, looked up when created
  eng::vec3 defaultScale{1};       // the visual's local scale when created
  eng::vec3 currentScale{1};       // the last size asked for
  float scalingTime = 0.2f;        // seconds
  eng::Ease scalingEase = eng::Ease::InOutSine;

  void Awake() override;

  // Tweens to `size` on real time, so it runs on while the game is paused.
  void ScaleTo(eng::vec3 size);
  // Tweens to defaultScale x factor on real time.
  void ScaleTo(float factor);
  void ScaleToStock(const Stock& stock);
  // Tweens to defaultScale on game time.
  void ScaleToDefault();
  eng::vec3 GetCurrentScale() const { return currentScale; }
  void SetDefaultScale(eng::vec3 scale) { defaultScale = scale; }

 private:
  void Tween(eng::vec3 size, bool realtime);
  eng::TweenHandle scaleTween_;
};

}  // namespace game
