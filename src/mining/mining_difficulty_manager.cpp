/*
 * Keeps a difficulty level in the preferences and turns it into a table index from which mining
 * times are read. Awake registers the load, save and reset callbacks with SavedPlaces, and Start
 * subscribes to the level advance, which raises the level and saves it. Loading, raising and
 * setting the level all end in RecomputeIndex, which repairs the table before it works out the
 * index.
 */
#include "mining/mining_difficulty_manager.h"

#include <cmath>
#include <limits>

#include "core/level_manager.h"
#include "core/saved_places.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace game {

MiningDifficultyManager* MiningDifficultyManager::instnace = nullptr;

namespace {
// NaN and infinity fail here as well as zero and negative times.
bool Usable(float t) { return std::isfinite(t) && t > 0; }
}  // namespace

void MiningDifficultyManager::Awake() {
  instnace = this;
  // The difficulty carries over to the next level, which raises it through LevelManager.
  SavedPlaces::Register(progress::Place::Difficulty, this,
                        {.load = [this] { Load(); },
                         .save = [this] { Save(); },
                         .resetProgress = [this] { ResetProgress(); },
                         .resetLevel = nullptr});
}

void MiningDifficultyManager::Start() {
  if (LevelManager* level = LevelManager::instance)
    levelAdvanced_ = eng::Subscription(*level, level->levelAdvancedEvent, [this] { IncreaseDifficultyLevel(); });
}

void MiningDifficultyManager::OnDestroy() {
  // Another object may have taken the pointer in its own Awake, so it is cleared only by its
  // current holder.
  if (instnace == this) instnace = nullptr;
  // The subscription and the registered callbacks capture this, so both are withdrawn before the
  // object goes.
  levelAdvanced_.Cancel();
  SavedPlaces::Unregister(this);
}

void MiningDifficultyManager::EnsureUsableTable() {
  bool usable = !miningDifficultyLevels.empty();
  for (const auto& step : miningDifficultyLevels)
    usable = usable && Usable(step.coalMiningTime) && Usable(step.ironMiningTime) && Usable(step.stoneMiningTime);
  if (usable) return;
  // The message is chosen before the table is replaced, because afterwards the table is no longer
  // empty.
  eng::log::Warning(miningDifficultyLevels.empty()
                        ? "the mining difficulty table is empty; using one step of mining time 1 for every type"
                        : "the mining difficulty table has a mining time that is not positive; using one step of "
                          "mining time 1 for every type");
  miningDifficultyLevels.assign(1, MiningDifficultyLevel{1, 1, 1});
  miningDifficultyIndex = 0;
}

void MiningDifficultyManager::RecomputeIndex() {
  // Must come before the modulo: an empty table would make the divisor 0. With 3 steps, level 7
  // then gives index 1.
  EnsureUsableTable();
  miningDifficultyIndex = eng::Mod(miningDifficultyLevel, static_cast<int>(miningDifficultyLevels.size()));
}

float MiningDifficultyManager::GetMiningTime(ResourceType type) {
  const int steps = static_cast<int>(miningDifficultyLevels.size());
  // The table and the index are public, so the index may not fit the table any more. An empty
  // table also ends up here, as no index is below 0 steps.
  if (miningDifficultyIndex < 0 || miningDifficultyIndex >= steps) RecomputeIndex();
  const MiningDifficultyLevel& step = miningDifficultyLevels[static_cast<std::size_t>(miningDifficultyIndex)];
  const float t = type == ResourceType::Coal   ? step.coalMiningTime
                  : type == ResourceType::Iron ? step.ironMiningTime
                                               : step.stoneMiningTime;
  if (Usable(t)) return t;
  // An unusable time makes the table check fail, so the table becomes one step of 1 and the index
  // 0. The repeated call then returns 1, and the recursion goes no deeper.
  RecomputeIndex();
  return GetMiningTime(type);
}

void MiningDifficultyManager::IncreaseDifficultyLevel() {
  // A stored level at the top of the int range (a damaged save) stays there.
  if (miningDifficultyLevel < std::numeric_limits<int>::max()) ++miningDifficultyLevel;
  RecomputeIndex();
  Save();
}

void MiningDifficultyManager::SetDifficultyLevel(int level) {
  miningDifficultyLevel = level;
  RecomputeIndex();
}

void MiningDifficultyManager::Save() {
  // Once ResetProgress has set the flag, a later save must not write the deleted key back.
  if (reset) return;
  eng::PrefStore* store = world().prefs();
  if (!store) {
    eng::log::Warning("no preference store; the mining difficulty is not saved");
    return;
  }
  store->SetInt(miningDifficultyKey, miningDifficultyLevel);
}

void MiningDifficultyManager::Load() {
  eng::PrefStore* store = world().prefs();
  if (!store) eng::log::Warning("no preference store; the mining difficulty starts at 0");
  miningDifficultyLevel = store ? store->GetInt(miningDifficultyKey, 0) : 0;
  RecomputeIndex();
}

void MiningDifficultyManager::ResetProgress() {
  reset = true;
  if (eng::PrefStore* store = world().prefs()) store->DeleteKey(miningDifficultyKey);
}

}  // namespace game
