#pragma once
// Spins its object about its own axes: `eulerAngles` degrees per second at a speed of 1, in game
// time, or in real time when `unscaled` is set (it then turns on while the game is frozen).
#include "engine/component.h"
#include "engine/math.h"

namespace game {

class Rotate final : public eng::Component {
 public:
  float speed = 1;
  eng::vec3 eulerAngles{0};  // degrees per second at speed 1
  bool unscaled = false;

  void Update() override;
};

}  // namespace game
