#pragma once
// One background environment: scenery, distance fog and the colour the sky is made from.
#include "engine/math.h"
#include "engine/template.h"

namespace game {

struct BGSetup {
  eng::Template environment;  // the scenery
  bool enableFog = true;
  eng::vec4 fogColor{0.6f, 0.7f, 0.9f, 1};
  float fogStart = 25;  // scene units
  float fogEnd = 70;    // scene units
  eng::vec4 backgroundColor{0.25f, 0.45f, 0.8f, 1};  // the sky gradient is made from it
};

}  // namespace game
