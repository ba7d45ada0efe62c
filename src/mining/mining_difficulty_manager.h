#pragma once
// The difficulty level of the mine: a whole number that rises with every move to the next
// planet and selects a step of the difficulty table, wrapping around at the table's end.
#include <string>
#include <vector>

#include "core/resource_type.h"
#include "engine/component.h"
#include "engine/subscription.h"
#include "mining/mining_difficulty_level.h"

namespace game {

class MiningDifficultyManager final : public eng::Component {
 public:
  static MiningDifficultyManager* instnace;

  std::vector<MiningDifficultyLevel> miningDifficultyLevels;  // scene setting; at least one step
  int miningDifficultyLevel = 0;
  int miningDifficultyIndex = 0;  // miningDifficultyLevel modulo the number of steps
  std::string miningDifficultyKey = "MiningDifficulty";
  bool reset = false;

  void Awake() override;
  // Rises by one whenever LevelManager advances the level.
  void Start() override;
  void OnDestroy() override;

  int DifficultyLevel() const { return miningDifficultyLevel; }
  // Progress units a part of this type needs at the current step. Battery, Module and Stone
  // give the stone time.
  float GetMiningTime(ResourceType type);
  void IncreaseDifficultyLevel();
  // Without saving; the next save stores it.
  void SetDifficultyLevel(int level);
  void Save();
  void Load();
  void ResetProgress();

 private:
  void RecomputeIndex();
  // An empty table, or one with a time that is not a positive number, is replaced by one step
  // of (1, 1, 1).
  void EnsureUsableTable();

  eng::Subscription levelAdvanced_;
};

}  // namespace game
