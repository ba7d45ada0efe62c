/*
 * Rolls a percent chance for a mined part and, on a hit, places one crystal at the part's position
 * plus an offset. The roll comes before the template check, so a missing template warns only on a
 * hit. OnDestroy clears the shared instance only while it still points here.
 */
#include "mining/bonus_manager.h"

#include "engine/log.h"
#include "engine/world.h"

namespace game {

BonusManager* BonusManager::instance = nullptr;

void BonusManager::Awake() { instance = this; }

void BonusManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BonusManager::BlockMined(eng::vec3 blockPos) {
  if (!world().random().Chance(chanceForBonusCrystal)) return;
  if (!crystalTemplate) {
    eng::log::Warning("BonusManager has no crystal template; no bonus crystal was created");
    return;
  }
  world().Instantiate(crystalTemplate, blockPos + blockPositionOffset, eng::quat(1, 0, 0, 0));
}

}  // namespace game
