#pragma once
// A burst of coins: when the scene starts, every child element is scattered to a random point
// within the bounds, and its own UIPositionAnimation starts its flight from there.
#include <vector>

#include "engine/component.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"

namespace game {

class UIPopAndMoveToPos final : public eng::Component {
 public:
  std::vector<eng::Ref<eng::RectTransform>> coins;  // filled when the scene starts
  float minX = 0, maxX = 0, minY = 0, maxY = 0;  // anchored-position bounds of the scatter

  void Start() override;
};

}  // namespace game
