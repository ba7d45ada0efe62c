#pragma once
// Spins an interface element about its own axes at constant speeds in degrees per second of real
// time, so it turns on while the game is frozen.
#include "engine/component.h"

namespace game {

class UIRotate final : public eng::Component {
 public:
  float xRotationSpeed = 0, yRotationSpeed = 0, zRotationSpeed = 0;  // degrees per second

  void Update() override;
};

}  // namespace game
