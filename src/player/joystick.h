#pragma once
// The floating touch joystick: a touch anywhere outside the interface sets the base, dragging
// away from it drives the rover in the dragged direction as seen from the camera. The base and
// knob appear under the finger once the drag is at least minTouchDistance long.
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "player/motor.h"

namespace game {

class Joystick final : public eng::Component {
 public:
  eng::vec2 startPos{0};         // screen pixels: where the current touch began
  eng::vec2 endPos{0};           // screen pixels: where the finger is now
  float minTouchDistance = 0;    // pixels; scene setting
  float maxTouchDistance = 0;    // pixels; greatest knob distance from the base, computed on creation
                                 // and again whenever the screen size changes
  eng::Ref<eng::Image> joystickBG;          // the base
  eng::Ref<eng::Image> joystickController;  // the knob
  eng::Ref<Motor> motor;                    // the rover's

  // The primary pointer button (or a touch) is held.
  bool HasTouchInput() const;

  void Awake() override;
  void Update() override;
  // Switched off mid-drag (the rocket launch): the graphics must not stay on screen.
  void OnDisable() override;

 private:
  void UpdateReach();
  void Movement();
  void ShowJoystick(bool show);
  glm::ivec2 reachScreen_{-1, -1};  // the screen size maxTouchDistance was computed for
  bool warnedNoCamera_ = false;
  bool warnedNoMotor_ = false;
};

}  // namespace game
