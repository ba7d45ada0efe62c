#pragma once
// The shared settings asset listing the backgrounds and which one to use.
#include <vector>

#include "player/bg_setup.h"

namespace game {

struct BackgroundSettings {
  int bgIndex = 0;           // the background to use
  bool randomizeBG = false;  // pick one at random instead
  std::vector<BGSetup> backgrounds;
};

}  // namespace game
