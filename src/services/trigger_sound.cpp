/*
 * Hands `soundName` to the sound controller, which decides whether it is played.
 */
#include "services/trigger_sound.h"

#include "core/instance.h"
#include "services/sfx_controller.h"

namespace game {

void TriggerSound::Play() {
  if (SFXController* sfx = Instance<SFXController>("scene sounds are not played")) sfx->PlaySound(soundName);
}

}  // namespace game
