/*
 * Keeps ready-made break-apart visuals for three block types and plays one where a block was
 * mined. Awake fills each pool with switched-off copies parented to this object; MinedBlockPooling
 * then picks the pool by type and ActivateBlock picks the visual. A visual's own active state is
 * the only record of whether it is free, so it must be switched off again before it counts as
 * available.
 */
#include "mining/mine_pooling_manager.h"

#include "engine/log.h"
#include "engine/world.h"
#include "mining/block_pooling.h"

namespace game {

MinePoolingManager* MinePoolingManager::instance = nullptr;

void MinePoolingManager::Awake() {
  instance = this;
  stoneBlockPool.clear();
  coalBlockPool.clear();
  ironBlockPool.clear();
  Fill(stoneBlockPool, stoneBlockTemplate, stoneBlockCount);
  Fill(coalBlockPool, coalBlockTemplate, coalBlockCount);
  Fill(ironBlockPool, ironBlockTemplate, ironBlockCount);
}

void MinePoolingManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MinePoolingManager::Fill(std::vector<eng::Ref<eng::SceneObject>>& pool, const eng::Template& visual, int count) {
  // A count of 0 needs no template, so an unused pool gives no warning.
  if (count > 0 && !visual) {
    eng::log::Warning("MinePoolingManager has no template for a pool of " + std::to_string(count) + "; the pool stays empty");
    return;
  }
  eng::SceneObject* self = gameObject();
  for (int i = 0; i < count; ++i) {
    eng::SceneObject* copy = world().Instantiate(visual, self->position(), eng::quat(1, 0, 0, 0), self);
    copy->SetActive(false);
    pool.emplace_back(copy);
  }
}

void MinePoolingManager::MinedBlockPooling(ResourceType type, eng::vec3 position) {
  switch (type) {
    case ResourceType::Iron: ActivateBlock(ironBlockPool, position); break;
    case ResourceType::Coal: ActivateBlock(coalBlockPool, position); break;
    case ResourceType::Stone: ActivateBlock(stoneBlockPool, position); break;
    default: break;
  }
}

void MinePoolingManager::ActivateBlock(std::vector<eng::Ref<eng::SceneObject>>& pool, eng::vec3 position) {
  eng::SceneObject* taken = nullptr;
  for (const auto& visual : pool)
    if (visual && !visual->activeSelf()) {
      taken = visual.get();
      break;
    }
  // With every visual busy the first one is taken, and again on the next call if none has been
  // switched off by then. An empty reference at the front leaves `taken` null and ends in the
  // warning below.
  if (!taken && !pool.empty()) taken = pool.front().get();
  if (!taken) {
    // The flag is shared by all pools, so one empty pool silences the warning for the others too.
    if (!warnedEmpty_) eng::log::Warning("a mined block's pool is empty; its break-apart is not shown");
    warnedEmpty_ = true;
    return;
  }
  taken->SetPosition(position);
  taken->SetActive(true);
  // Enabled is called directly because a reused visual is already on, and SetActive(true) then
  // changes nothing about it.
  if (auto* pooling = taken->GetComponent<BlockPooling>())
    pooling->Enabled();
  else
    eng::log::Warning("block visual '" + taken->name + "' has no BlockPooling; it does not break apart");
}

}  // namespace game
