#pragma once
#include "engine/math.h"

namespace eng {

// Where a camera is, where it looks and how wide it sees.
struct CameraPose {
  vec3 position{0};
  quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
};

}  // namespace eng
