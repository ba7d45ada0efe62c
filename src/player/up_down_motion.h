#pragma once
// Bobs its object up and down about the local height it starts at, by `motionOffset` either way
// at `motionSpeed` units per second of game time, once StartMotion has been called; until then
// (`dir` 0) it stays still. Each swing may overshoot a bound by one frame's step.
#include "engine/component.h"

namespace game {

class UpDownMotion final : public eng::Component {
 public:
  float motionSpeed = 0;   // units per second
  float motionOffset = 0;  // units above and below the start height
  float maxY = 0, minY = 0;  // local heights, set when the scene starts
  int dir = 0;             // 1 up, -1 down, 0 still
  float baseY = 0;         // the local height it starts at

  void StartMotion() { dir = 1; }

  void Start() override;
  void Update() override;
};

}  // namespace game
