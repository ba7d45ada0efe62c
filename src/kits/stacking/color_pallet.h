#pragma once
// The colours of the two shared materials for one look of a level.
#include "engine/math.h"

namespace game {

struct ColorPallet {
  eng::vec4 mat1{1};
  eng::vec4 mat2{1};
};

}  // namespace game
