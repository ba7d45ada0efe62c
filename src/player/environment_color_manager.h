#pragma once
// Recolours the planet when the scene starts: the ground, hill, crater and stone materials take
// the colours of the palette of the current level, cycling through the palettes level by level.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/render_data.h"
#include "player/planet_color_pallet.h"

namespace game {

class EnvironmentColorManager final : public eng::Component {
 public:
  // The scene's shared materials, recoloured in place.
  std::shared_ptr<eng::Material> groundMat;
  std::shared_ptr<eng::Material> hillsMat;
  std::shared_ptr<eng::Material> craterMat;
  std::shared_ptr<eng::Material> stoneMat1;
  std::shared_ptr<eng::Material> stoneMat2;
  std::vector<PlanetColorPallet> colorPallets;  // at least one; scene setting
  PlanetColorPallet colorPallet;                // the palette in use
  bool testInPlayMode = false;                  // developer switch: testIndex instead of the level
  int testIndex = 0;

  // Developer button: logs "Testing pallet at index: N" and applies palette testIndex as it is.
  void SetColorPallet();

  void Start() override;

 private:
  void ApplyPallet(const PlanetColorPallet& pallet);
};

}  // namespace game
