#pragma once
// A door of two halves that rise and sink in turn, on real time: while one half is up the other
// is down, and they change over together.
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/tween.h"

namespace game {

class Door final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> side1, side2;
  eng::vec3 yScaleUp{1}, yScaleDown{1, 0.05f, 1};
  float scallingTime = 0.5f;  // seconds per movement
  float waitTime = 1;         // seconds before each movement
  eng::Ease scallingEase = eng::Ease::InOutSine;
  bool switchSides = false;

  void Start() override;

 private:
  // Endless: wait, to `first`, wait, to `second`, again.
  eng::TweenHandle Loop(eng::SceneObject* half, eng::vec3 first, eng::vec3 second);
};

}  // namespace game
