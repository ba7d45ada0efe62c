#pragma once
// Walks an interface element's scale through a list of scales, each at its own speed in scale
// units per second of real time; starts over from its default scale each time it is enabled.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"

namespace game {

struct ScalingTarget {
  eng::vec3 targetScale{1};
  float scalingSpeed = 0;  // scale units per second; 0 or less stays as it is
};

class UIScalingAnimation final : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> rect;  // the own element, taken when created
  eng::vec3 defaultScale{1};          // its object's local scale, taken when created
  std::vector<ScalingTarget> targetScaleList;
  int targetScaleIndex = 0;
  eng::vec3 targetScale{1};
  float scalingSpeed = 0;

  bool finished() const { return targetScaleIndex >= static_cast<int>(targetScaleList.size()); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void LoadTarget();
};

}  // namespace game
