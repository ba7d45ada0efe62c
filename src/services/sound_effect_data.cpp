/*
 * Searches the sound table in order; the returned pointer is valid only while `soundEffects` is
 * unchanged.
 */
#include "services/sound_effect_data.h"

namespace game {

const SoundEffectData* SFXControllerSettings::Find(const std::string& key) const {
  for (const SoundEffectData& s : soundEffects)
    if (s.key == key) return &s;
  return nullptr;
}

}  // namespace game
