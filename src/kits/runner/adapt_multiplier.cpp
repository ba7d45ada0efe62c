/*
 * One frame after the start, draws an option from the list the detector's result selects, deals
 * its two halves to the sides and switches the detector off.
 */
#include "kits/runner/adapt_multiplier.h"

#include "engine/world.h"

namespace game {

void AdaptMultiplier::Start() {
  NextFrame([this] { Choose(); });
}

void AdaptMultiplier::Choose() {
  const bool onPath = pathDetector && pathDetector->HasDetected();
  const std::vector<MultiplierOption>& options = onPath ? onPathOptions : shortcutOptions;
  if (!options.empty()) {
    eng::Random& random = world().random();
    const MultiplierOption& o = options[static_cast<std::size_t>(random.Range(0, static_cast<int>(options.size())))];
    // A draw of 0 to 49 keeps the halves in order, 50 to 99 swaps them; operation and number flag
    // move together.
    const bool straight = random.Range(0, 100) < 50;
    if (side1) side1->Setup(straight ? o.operationSide1 : o.operationSide2, straight ? o.useNumberSide1 : o.useNumberSide2);
    if (side2) side2->Setup(straight ? o.operationSide2 : o.operationSide1, straight ? o.useNumberSide2 : o.useNumberSide1);
  }
  if (pathDetector) pathDetector->SetEnabled(false);
}

}  // namespace game
