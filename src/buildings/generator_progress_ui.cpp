/*
 * Clamps a generator's progress and writes it as the bar's fill.
 */
#include "buildings/generator_progress_ui.h"

#include "engine/math.h"

namespace game {

void GeneratorProgressUI::RefreshUI(float progress) {
  if (progressBar) progressBar->fillAmount = eng::Clamp01(progress);
}

}  // namespace game
