#pragma once
// Colours two shared materials by level on the first frame: level i takes palette i modulo the
// number of palettes (or groundColorPalletIndex while testGroundColor is set), and every object
// that uses the materials changes with them.
//
// Scene wiring: one per level scene; mat1 and mat2 are the materials the ground and the
// decoration share. Reads the level of LevelManager.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/render_data.h"
#include "kits/stacking/color_pallet.h"

namespace game {

class RandomizeColors final : public eng::Component {
 public:
  bool testGroundColor = false;
  int groundColorPalletIndex = 0;
  std::shared_ptr<eng::Material> mat1;
  std::shared_ptr<eng::Material> mat2;
  std::vector<ColorPallet> colorPallets;

  // The palette for a level: a level below 0 counts from the end, a test index out of range is
  // clamped; -1 without palettes.
  int PalletIndex(int level) const;

  void Start() override;
};

}  // namespace game
