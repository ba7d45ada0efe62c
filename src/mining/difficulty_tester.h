#pragma once
// Developer component: sets a difficulty level and the drill upgrade's level for play-testing from
// a scene-wired button.
#include "engine/component.h"
#include "engine/ref.h"
#include "mining/mining_difficulty_manager.h"

namespace game {

class UpgradeShop;

class DifficultyTester final : public eng::Component {
 public:
  eng::Ref<MiningDifficultyManager> miningDifficultyManager;
  int miningDifficultyLevel = 0;  // level to set
  eng::Ref<UpgradeShop> upgradeShop;
  int miningLevel = 0;            // drill upgrade level to set

  void SetUpTest();
};

}  // namespace game
