#pragma once
// Counts the parts the rover mines; every blocksMinedForSFX-th one makes the mining sound.
#include "engine/component.h"

namespace game {

class MiningAudioPlayer final : public eng::Component {
 public:
  static MiningAudioPlayer* instance;

  int blocksMined = 0;        // parts counted since the last sound
  int blocksMinedForSFX = 0;  // scene setting; 0 or 1 sounds on every part

  void Awake() override;
  void OnDestroy() override;

  void BlockMined();
};

}  // namespace game
