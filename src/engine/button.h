#pragma once
// A clickable element. onClick fires when the primary pointer is pressed on the button and
// released over the same button while it is interactable, active and enabled. The button takes
// the pointer through a Graphic with raycastTarget on its own object or below it; a graphic of
// another element on top hides it.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace eng {

class UISystem;

class Button final : public Component {
 public:
  bool interactable = true;
  Event<> onClick;
  // Tint the renderer multiplies into the graphic on the button's own object.
  vec4 normalColor{1};
  vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Pressed and still held over the button.
  bool isPressed() const { return pressed_; }
  vec4 tint() const { return !interactable ? disabledColor : (pressed_ ? pressedColor : normalColor); }

 private:
  friend class UISystem;
  bool pressed_ = false;
};

}  // namespace eng
