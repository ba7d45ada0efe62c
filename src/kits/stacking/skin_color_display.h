#pragma once
// Something that shows the selected skin's main colour, such as the crowd formation's counter
// badge. A component implements it to be SkinManager::formationManager.
#include "engine/math.h"

namespace game {

class SkinColorDisplay {
 public:
  virtual void SetDisplayColor(eng::vec4 color) = 0;

 protected:
  ~SkinColorDisplay() = default;
};

}  // namespace game
