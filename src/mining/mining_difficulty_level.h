#pragma once

namespace game {

// One step of the difficulty table: mining time of a part per block type, in progress units
// (seconds of contact at speed 1).
struct MiningDifficultyLevel {
  float coalMiningTime = 1;
  float ironMiningTime = 1;
  float stoneMiningTime = 1;
};

}  // namespace game
