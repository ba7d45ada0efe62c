#pragma once
// What the autoplay does with its one finger in a frame: press, move while pressed, or lift, at a
// point of the screen in pixels from the top left.
#include "autoplay/player_view.h"

namespace autoplay {

struct PointerAction {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  Pixel at{0};
};

}  // namespace autoplay
