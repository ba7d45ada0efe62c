#pragma once
// One part of a block. While a miner (the rover's drill or an alien, by their layers) is in
// solid contact with it, it gains progress at the miner's speed; at the mining time of its
// block type it switches itself off and may release a resource item. Only parts in contact are
// on the per-frame list, so an untouched mine costs nothing per frame.
#include "core/resource_type.h"
#include "engine/collision.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/template.h"

namespace game {

class AlienMining;
class Block;
class DrillingEffect;

class BlockPart final : public eng::Component {
 public:
  eng::Ref<Block> block;
  float timer = 0;  // progress; never reset, not saved
  bool isMining = false;
  bool isMined = false;
  bool alienIsMining = false;
  int chanceToGetResource = 0;
  ResourceType resourceType = ResourceType::Stone;
  eng::Ref<AlienMining> alienMining;
  eng::Ref<DrillingEffect> drillingEffect;
  eng::vec3 resourceSpawnPositionOffset{0};
  eng::Template storedResourceTemplate;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;

  // For scene-wired events.
  void StartMining() { SetMining(true); }
  void StopMining() { SetMining(false); }

 private:
  void SetMining(bool on);
  void Finish();
  bool warned_ = false;
};

}  // namespace game
