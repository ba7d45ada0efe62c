/*
 * Counts reported parts and plays the sound "Mining" once the count reaches the threshold, then
 * starts again from zero.
 */
#include "mining/mining_audio_player.h"

#include "core/instance.h"
#include "services/sfx_controller.h"

namespace game {

MiningAudioPlayer* MiningAudioPlayer::instance = nullptr;

void MiningAudioPlayer::Awake() { instance = this; }

void MiningAudioPlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MiningAudioPlayer::BlockMined() {
  ++blocksMined;
  // With a threshold of 3, the first two calls return here and the third resets the count and
  // plays.
  if (blocksMined < blocksMinedForSFX) return;
  blocksMined = 0;
  if (SFXController* sfx = Instance<SFXController>("the mining makes no sound")) sfx->PlaySound("Mining");
}

}  // namespace game
