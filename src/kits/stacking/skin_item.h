#pragma once
// One skin of the shop: unlocking matches skins by name; the main colour goes to the crowd.
#include <string>

#include "engine/math.h"

namespace game {

struct SkinItem {
  std::string name;
  std::string image;  // sprite of the skin's shop button
  bool unlocked = false;
  eng::vec4 mainColor{1};
};

}  // namespace game
