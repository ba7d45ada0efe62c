#pragma once
// A step control: each touch that drags at least minSwipeDistance moves the object one step of
// moveDistance along the world axis nearest to the drag, once per touch.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "player/motor.h"

namespace game {

class Swipe final : public eng::Component {
 public:
  eng::vec2 startPos{0};
  eng::vec2 endPos{0};
  bool moved = false;            // this touch has made its step
  float minSwipeDistance = 10;   // pixels
  float moveDistance = 1;        // scene units; scene setting
  eng::Ref<Motor> motor;

  void Update() override;

 private:
  void TrySwipe();
  bool warnedNoMotor_ = false;
};

}  // namespace game
