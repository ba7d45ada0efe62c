#pragma once
// Puts a pop-up at a random local position on its first frame, both ends of each range included:
// an interface element's anchored position, any other object's local position.
//
// Scene wiring: on the pop-up template next to its ScorePopUp; it runs before the pop-up reads
// its start.
#include "engine/component.h"
#include "kits/stacking/stacking_order.h"

namespace game {

class ScorePopUpPositionRandomizer final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = stacking_order::kPlaceBeforeStart;

  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;

  void Start() override;
};

}  // namespace game
