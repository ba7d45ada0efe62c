#pragma once
// A sideways control: horizontal finger movement between frames pushes the object left or right
// through its Motor.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "player/motor.h"

namespace game {

class Slide final : public eng::Component {
 public:
  float minTouchDistance = 0.5f;  // pixels per frame below which nothing moves
  float maxTouchDistance = 200;   // pixels per frame that give a full push
  eng::vec2 currentTouchPos{0};
  eng::vec2 previousTouchPos{0};
  eng::vec3 dir{0};  // the last direction given
  bool touchHeld = false;
  eng::Ref<Motor> motor;  // optional when something listens to slideEvent
  // Told every push given to the motor (a zero push when the touch starts or ends), so the
  // steering also moves what has no Motor, such as a crowd's leader.
  eng::Event<eng::vec3> slideEvent;

  bool HasTouchInput() const;

  void Update() override;

 private:
  void ResetTouch();
  void SlideStep();
  bool warnedNoMotor_ = false;
};

}  // namespace game
