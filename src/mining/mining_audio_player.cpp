#include "mining/mining_audio_player.h"

namespace game {

MiningAudioPlayer* MiningAudioPlayer::instance = nullptr;

void MiningAudioPlayer::Awake() { instance = this; }

void MiningAudioPlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MiningAudioPlayer::BlockMined() {
  ++blocksMined;
  if (blocksMined < blocksMinedForSFX) return;
  blocksMined = 0;
  // The "Mining" sound is played here once the sound effects exist.
}

}  // namespace game
