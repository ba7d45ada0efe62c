#pragma once
// Takes the ground physics off an item: its throw, its pull, its rigid body and its box.
#include "engine/component.h"

namespace game {

class RemoveResourcePhysics final : public eng::Component {
 public:
  void RemovePhysics();
};

}  // namespace game
