/*
 * Turns the current level, or the test index, into a palette index and writes that palette's two
 * colours into the materials.
 */
#include "kits/stacking/randomize_colors.h"

#include <algorithm>

#include "core/instance.h"
#include "core/level_manager.h"
#include "engine/log.h"

namespace game {

int RandomizeColors::PalletIndex(int level) const {
  const int count = static_cast<int>(colorPallets.size());
  if (count == 0) return -1;
  if (testGroundColor) return std::clamp(groundColorPalletIndex, 0, count - 1);
  // % keeps the sign of its left side, hence the second step: level -1 with 4 palettes gives -1,
  // then 3.
  return (level % count + count) % count;
}

void RandomizeColors::Start() {
  int level = 0;
  if (!testGroundColor)
    if (LevelManager* levels = Instance<LevelManager>("the level's colours are those of level 1"))
      level = levels->GetCurrentLevel();
  const int index = PalletIndex(level);
  if (index < 0) {
    eng::log::Warning("RandomizeColors has no palettes; the materials keep their colours");
    return;
  }
  if (mat1) mat1->SetColor("_Color", colorPallets[index].mat1);
  if (mat2) mat2->SetColor("_Color", colorPallets[index].mat2);
}

}  // namespace game
