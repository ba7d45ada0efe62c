#pragma once
// Something an interface element draws. With raycastTarget set it receives the pointer: it
// hides what lies below it from the pointer, passes presses to the nearest Button on its object
// or above it, and counts for the over-interface test.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"

namespace eng {

class Graphic : public Component {
 public:
  vec4 color{1};
  bool raycastTarget = true;

  RectTransform::ScreenRect screenRect() const { return RectTransform::ScreenRectOf(*gameObject()); }
};

}  // namespace eng
