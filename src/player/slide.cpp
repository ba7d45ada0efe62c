/*
 * Update turns a held mouse button into pushes: each held frame compares the pointer with
 * previousTouchPos, SlideStep scales the difference into dir, and the event and the Motor both
 * receive it. Frames with the pointer over the interface are skipped whole.
 */
#include "player/slide.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"
#include "player/pointer_over_interface.h"

namespace game {

bool Slide::HasTouchInput() const {
  const eng::Input& input = world().input();
  return input.GetMouseButton(0) || input.touchCount() > 0;
}

void Slide::Update() {
  const eng::Input& input = world().input();
  if (IsPointerOverInterface(world())) return;
  if (input.GetMouseButtonDown(0)) {
    ResetTouch();
  } else if (input.GetMouseButton(0)) {
    currentTouchPos = input.mousePosition();
    // While touchHeld is false the frame only records its position; a step measured from the (0,
    // 0) that ResetTouch leaves would be a huge jump.
    if (touchHeld) SlideStep();
    previousTouchPos = currentTouchPos;
    touchHeld = true;
  } else if (input.GetMouseButtonUp(0)) {
    touchHeld = false;
    ResetTouch();
  }
}

void Slide::ResetTouch() {
  currentTouchPos = eng::vec2(0);
  previousTouchPos = eng::vec2(0);
  dir = eng::vec3(0);
  slideEvent.Invoke(dir);
  if (motor) {
    // SlideMovement adds to the velocity, so a zero push does not stop the object.
    motor->SlideMovement(dir);
  } else if (slideEvent.size() == 0 && !warnedNoMotor_) {
    warnedNoMotor_ = true;
    eng::log::Warning("Slide has no Motor to drive");
  }
}

void Slide::SlideStep() {
  const float a = currentTouchPos.x - previousTouchPos.x;
  if (std::fabs(a) < minTouchDistance) return;
  // Equal distances would divide by zero: such a setting gives no push at all.
  const float range = maxTouchDistance - minTouchDistance;
  if (range == 0) return;
  // With the default distances, a move of 100.25 pixels gives 99.75 / 199.5 = 0.5, half a push.
  dir = eng::vec3(std::clamp((a - minTouchDistance) / range, -1.0f, 1.0f), 0, 0);
  slideEvent.Invoke(dir);
  if (motor) motor->SlideMovement(dir);
}

}  // namespace game
