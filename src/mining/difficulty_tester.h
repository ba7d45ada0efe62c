#pragma once
// Developer component: sets a difficulty level for play-testing from a scene-wired button.
#include "engine/component.h"
#include "engine/ref.h"
#include "mining/mining_difficulty_manager.h"

namespace game {

class DifficultyTester final : public eng::Component {
 public:
  eng::Ref<MiningDifficultyManager> miningDifficultyManager;
  int miningDifficultyLevel = 0;  // level to set
  int miningLevel = 0;            // drill upgrade level to set, once the upgrade shop exists

  void SetUpTest();
};

}  // namespace game
