/*
 * Mines one part from first contact to its removal. A miner's contact puts the part on the update
 * list; Update adds progress at the alien's or the rover's speed, and Finish runs once the total
 * reaches the time the difficulty manager gives. The block is looked up in Awake and its settings
 * are copied in Start. The sound count and the bonus roll are skipped for aliens, while the
 * resource roll applies to both miners.
 */
#include "mining/block_part.h"

#include "core/instance.h"
#include "core/layers.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "mining/alien_mining.h"
#include "mining/block.h"
#include "mining/bonus_manager.h"
#include "mining/drilling_effect.h"
#include "mining/mining_audio_player.h"
#include "mining/mining_difficulty_manager.h"
#include "mining/mining_time_manager.h"

namespace game {

namespace {
bool IsMiner(const eng::Collision& c) {
  if (!c.gameObject) return false;
  const int layer = c.gameObject->layer();
  return layer == layers::kDrill || layer == layers::kAlien;
}

// Goes by a child's own switch, so hiding the whole block does not make it count as mined out;
// children without a BlockPart are ignored.
bool NoPartLeft(const Block& block) {
  for (const auto& child : block.gameObject()->children())
    if (child->activeSelf() && child->GetComponent<BlockPart>()) return false;
  return true;
}
}  // namespace

void BlockPart::Awake() {
  if (eng::SceneObject* parent = gameObject()->parent()) block = parent->GetComponent<Block>();
  alienMining = gameObject()->GetComponent<AlienMining>();
  SetReceivesUpdate(false);
}

void BlockPart::Start() {
  if (!block) {
    eng::log::Warning("part '" + gameObject()->name + "' has no block above it; it mines as stone and releases nothing");
    return;
  }
  // Copied in Start because the block looks up its DrillingEffect in its own Awake.
  chanceToGetResource = block->ChanceToGetResource();
  resourceType = block->GetBlockType();
  drillingEffect = block->GetDrillingEffect();
  resourceSpawnPositionOffset = block->GetResourceSpawnPositionOffset();
  storedResourceTemplate = block->GetStoredResourceTemplate();
}

void BlockPart::SetMining(bool on) {
  isMining = on;
  // A mined part stays off the list even if a contact or scene event starts it again.
  SetReceivesUpdate(on && !isMined);
}

void BlockPart::OnCollisionEnter(const eng::Collision& collision) {
  if (IsMiner(collision)) SetMining(true);
}

void BlockPart::OnCollisionExit(const eng::Collision& collision) {
  if (IsMiner(collision)) SetMining(false);
}

void BlockPart::Update() {
  if (!isMining || isMined) return;
  alienIsMining = alienMining && alienMining->IsAlienMining();
  MiningTimeManager* speeds = Instance<MiningTimeManager>("the mine cannot be mined");
  MiningDifficultyManager* difficulty = Instance<MiningDifficultyManager>("the mine cannot be mined");
  if (!speeds || !difficulty) return;
  // With speed 2 and a mining time of 3, the part needs 1.5 seconds of contact.
  timer += world().deltaTime() * (alienIsMining ? speeds->alienMiningSpeed : speeds->miningSpeed);
  if (!alienIsMining) {
    if (drillingEffect) {
      drillingEffect->StartDrilling();
    } else if (!warned_) {
      eng::log::Warning("the rover has no DrillingEffect; drilling shows no particles");
      warned_ = true;
    }
  }
  if (timer >= difficulty->GetMiningTime(resourceType)) Finish();
}

void BlockPart::Finish() {
  isMined = true;
  const eng::vec3 position = gameObject()->position();
  if (!alienIsMining) {
    if (auto* audio = Instance<MiningAudioPlayer>("mined parts are not counted for the mining sound"))
      audio->BlockMined();
  }
  if (storedResourceTemplate && world().random().Chance(chanceToGetResource))
    world().Instantiate(storedResourceTemplate, position + resourceSpawnPositionOffset, eng::quat(1, 0, 0, 0));
  // Must come before the check below: NoPartLeft would otherwise find this part still on and the
  // event would not fire.
  gameObject()->SetActive(false);
  if (block && NoPartLeft(*block)) block->lastPartMinedEvent.Invoke(position);
  if (!alienIsMining) {
    if (auto* bonus = Instance<BonusManager>("no bonus crystal roll"))
      bonus->BlockMined(position);
  }
}

}  // namespace game
