#pragma once
// Fills the two sides of a gate with random values when it first runs: a multiplication and a
// division, or two additions from a list of rows.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "kits/runner/addition_row.h"
#include "kits/runner/multiplier.h"

namespace game {

class RandomizeMultiplier final : public eng::Component {
 public:
  eng::Ref<Multiplier> multiplierR, multiplierL;
  int multiplicationChance = 50;  // percent
  int maxMultiply = 4, minMultiply = 2;
  int maxDivide = 3, minDivide = 2;  // a divisor below 1 is taken as 1
  std::vector<AdditionRow> additionRowOptions;  // empty: addition gates keep the values they have

  void Start() override;
};

}  // namespace game
