#pragma once
// A sprite or plain rectangle, optionally drawn only in part (a fill bar or a radial timer).
#include <string>

#include "engine/graphic.h"

namespace eng {

enum class FillMethod { Simple, Horizontal, Radial360 };

class Image final : public Graphic {
 public:
  std::string sprite;  // name of a sprite the renderer knows; empty draws a plain rectangle
  FillMethod fillMethod = FillMethod::Simple;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right. Radial360: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;  // Radial360: the direction the filled sector grows from its origin
  float fillAmount = 1;       // 0 (nothing) .. 1 (all); read clamped

  // Whether a point of the rectangle (0..1 on both axes, 0,0 its bottom left corner before
  // mirroring) is in the drawn part: the definition the renderer follows.
  //   Horizontal: the strip from the origin side covering fillAmount of the width.
  //   Radial360: the sector from the centre, starting at the origin side's middle and turning
  //   (clockwise or not, as seen on the screen) through fillAmount of a full turn.
  bool FillCovers(vec2 uv) const;
};

}  // namespace eng
