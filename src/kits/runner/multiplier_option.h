#pragma once
// A pair of operations for the two sides of a gate.
#include "kits/runner/multiplier_operation.h"

namespace game {

struct MultiplierOption {
  MultiplierOperation operationSide1 = MultiplierOperation::Add;
  int useNumberSide1 = 0;
  MultiplierOperation operationSide2 = MultiplierOperation::Add;
  int useNumberSide2 = 0;
};

}  // namespace game
