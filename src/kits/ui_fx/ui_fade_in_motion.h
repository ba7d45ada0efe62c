#pragma once
// Slides an interface element in each time it is enabled: it starts at its place plus an offset
// and moves back to its place at a constant speed in canvas units per second of real time.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"

namespace game {

class UIFadeInMotion final : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> rect;  // the own element, taken when created
  eng::vec2 uiPosition{0};            // its anchored position, taken when created
  eng::vec2 startOffset{0};
  float motionSpeed = 0;  // canvas units per second; 0 or less stays at the offset

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
