#pragma once
// Puts this object at a random world x on the first frame, from minX to maxX, keeping y and z.
//
// Scene wiring: on a piece of decoration or an obstacle whose side may vary.
#include "engine/component.h"

namespace game {

class RandomizeXPosition final : public eng::Component {
 public:
  float maxX = 0;
  float minX = 0;

  void Start() override;
};

}  // namespace game
