#pragma once
// One planet palette: the materials whose colours the scene's shared materials take.
#include <memory>
#include <string>

#include "engine/render_data.h"

namespace game {

struct PlanetColorPallet {
  std::string planetName;  // carried for the scene's authors
  std::shared_ptr<const eng::Material> groundMat;
  std::shared_ptr<const eng::Material> hillsMat;
  std::shared_ptr<const eng::Material> craterMat;
  std::shared_ptr<const eng::Material> stoneMat;  // for both stone materials
};

}  // namespace game
