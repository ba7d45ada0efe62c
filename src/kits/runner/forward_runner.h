#pragma once
// Runs its object along +z at a steady speed of game time while the level is played, up to an
// end: the crowd's leader and the rival runners.
#include <limits>

#include "engine/component.h"

namespace game {

class ForwardRunner final : public eng::Component {
 public:
  float speed = 5;  // units per second
  float endZ = std::numeric_limits<float>::infinity();  // world z where it stops

  void Update() override;
};

}  // namespace game
