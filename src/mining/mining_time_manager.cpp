/*
 * Publishes the current object through a static pointer, from its Awake until its OnDestroy.
 */
#include "mining/mining_time_manager.h"

namespace game {

MiningTimeManager* MiningTimeManager::instance = nullptr;

void MiningTimeManager::Awake() { instance = this; }

void MiningTimeManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
