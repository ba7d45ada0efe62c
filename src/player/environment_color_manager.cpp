/*
 * Chooses a palette by the current level, or by testIndex in test mode, and copies its colours
 * onto the scene's materials through ApplyPallet. Start wraps the number around the palette count,
 * while SetColorPallet refuses an index outside the list.
 */
#include "player/environment_color_manager.h"

#include <string>

#include "core/instance.h"
#include "core/level_manager.h"
#include "engine/log.h"
#include "engine/math.h"

namespace game {

namespace {
// The colour properties of the scene's shaded materials, in the order they are copied.
constexpr const char* kColorProperties[] = {"_BaseColor", "_HColor", "_SColor"};
}  // namespace

void EnvironmentColorManager::Start() {
  const int count = static_cast<int>(colorPallets.size());
  // Returning here also keeps a count of 0 out of the modulo below.
  if (count == 0) {
    eng::log::Warning("EnvironmentColorManager has no palettes; the planet keeps the scene's colours");
    return;
  }
  int level = testIndex;
  if (!testInPlayMode) {
    const LevelManager* levels = Instance<LevelManager>("the planet keeps the scene's colours");
    if (!levels) return;
    level = levels->GetCurrentLevel();
  }
  // With 4 palettes, level 5 takes palette 1.
  ApplyPallet(colorPallets[eng::Mod(level, count)]);
}

void EnvironmentColorManager::SetColorPallet() {
  eng::log::Info("Testing pallet at index: " + std::to_string(testIndex));
  if (testIndex < 0 || testIndex >= static_cast<int>(colorPallets.size())) {
    eng::log::Warning("there is no palette " + std::to_string(testIndex) + " of " +
                      std::to_string(colorPallets.size()) + "; the colours stay");
    return;
  }
  ApplyPallet(colorPallets[testIndex]);
}

void EnvironmentColorManager::ApplyPallet(const PlanetColorPallet& pallet) {
  colorPallet = pallet;
  // The raw pointers serve only this call; the shared pointers in this object and the palette keep
  // the materials alive. Both stone materials take their colours from the palette's single stone
  // material.
  const std::pair<eng::Material*, const eng::Material*> pairs[] = {
      {groundMat.get(), pallet.groundMat.get()}, {hillsMat.get(), pallet.hillsMat.get()},
      {craterMat.get(), pallet.craterMat.get()}, {stoneMat1.get(), pallet.stoneMat.get()},
      {stoneMat2.get(), pallet.stoneMat.get()}};
  bool missing = false;
  for (const auto& [target, source] : pairs) {
    // A pair lacking either side is skipped and the others are still recoloured; one warning after
    // the loop covers all the gaps.
    if (!target || !source) {
      missing = true;
      continue;
    }
    // A property the palette's material does not have keeps its present colour on the target.
    for (const char* property : kColorProperties)
      if (source->HasColor(property)) target->SetColor(property, source->GetColor(property));
  }
  if (missing)
    eng::log::Warning("palette \"" + pallet.planetName + "\" or the scene lacks a material; those objects keep their colours");
}

}  // namespace game
