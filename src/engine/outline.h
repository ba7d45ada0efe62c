#pragma once
// An outline round an interface image: the renderer draws the image's rectangle grown by
// effectDistance (canvas units on each side, x and y) in effectColor behind the image.
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Outline final : public Component {
 public:
  vec4 effectColor{0, 0, 0, 0.5f};
  vec2 effectDistance{1, 1};
};

}  // namespace eng
