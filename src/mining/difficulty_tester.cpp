/*
 * Passes the two configured levels on to the difficulty manager and the upgrade shop, then logs
 * them. Without the manager nothing is changed at all; without the shop the mining difficulty is
 * still set and only a warning marks the rest.
 */
#include "mining/difficulty_tester.h"

#include <string>

#include "buildings/upgrade_shop.h"
#include "engine/log.h"

namespace game {

void DifficultyTester::SetUpTest() {
  if (!miningDifficultyManager) {
    eng::log::Warning("DifficultyTester has no mining difficulty manager; nothing was set");
    return;
  }
  miningDifficultyManager->SetDifficultyLevel(miningDifficultyLevel);
  if (upgradeShop)
    upgradeShop->TestMiningSpeed(miningLevel);
  else
    eng::log::Warning("DifficultyTester has no upgrade shop; the drill upgrade keeps its level");
  eng::log::Info("Difficulty test:\nMining difficulty: " + std::to_string(miningDifficultyLevel) +
                 ", Upgrade level: " + std::to_string(miningLevel));
}

}  // namespace game
