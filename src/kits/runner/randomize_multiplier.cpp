/*
 * Draws the values once in Start and passes them to the two sides through Setup, which also
 * refreshes their labels and colours.
 */
#include "kits/runner/randomize_multiplier.h"

#include <algorithm>

#include "engine/world.h"

namespace game {

void RandomizeMultiplier::Start() {
  eng::Random& random = world().random();
  Multiplier* right = multiplierR.get();
  Multiplier* left = multiplierL.get();
  // The percentage is scaled to a draw out of 1000, so a chance of 50 compares with 500.
  if (random.Range(0, 1000) < multiplicationChance * 10) {
    const int m = random.Range(minMultiply, maxMultiply);
    const int d = std::max(1, random.Range(minDivide, maxDivide));
    // A single draw decides both sides, so one multiplies exactly when the other divides.
    const bool rightDivides = random.Range(0, 1000) >= 500;
    if (right) right->Setup(rightDivides ? MultiplierOperation::Divide : MultiplierOperation::Multiply, rightDivides ? d : m);
    if (left) left->Setup(rightDivides ? MultiplierOperation::Multiply : MultiplierOperation::Divide, rightDivides ? m : d);
    return;
  }
  if (additionRowOptions.empty()) return;
  const AdditionRow& row = additionRowOptions[static_cast<std::size_t>(random.Range(0, static_cast<int>(additionRowOptions.size())))];
  const bool up1 = random.Range(0, 100) < 50;
  const bool up2 = random.Range(0, 1000) >= 500;
  // Two even draws that differ keep the row's sides and two equal ones swap them, so either layout
  // is equally likely.
  const bool straight = up1 != up2;
  if (right) right->Setup(MultiplierOperation::Add, straight ? row.addRight : row.addLeft);
  if (left) left->Setup(MultiplierOperation::Add, straight ? row.addLeft : row.addRight);
}

}  // namespace game
