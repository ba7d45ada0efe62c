#include "mining/difficulty_tester.h"

#include <string>

#include "engine/log.h"

namespace game {

void DifficultyTester::SetUpTest() {
  if (!miningDifficultyManager) {
    eng::log::Warning("DifficultyTester has no mining difficulty manager; nothing was set");
    return;
  }
  miningDifficultyManager->SetDifficultyLevel(miningDifficultyLevel);
  eng::log::Info("Difficulty test:\nMining difficulty: " + std::to_string(miningDifficultyLevel) +
                 ", Upgrade level: " + std::to_string(miningLevel));
}

}  // namespace game
