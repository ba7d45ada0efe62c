#pragma once
// One named sound of the sound table, and the table itself (the first record with a matching
// key is used).
#include <string>
#include <vector>

namespace game {

struct SoundEffectData {
  std::string key;  // matched exactly
  std::string sfx;  // clip name; empty: no clip
  float volume = 0;
  bool loop = false;
  float pitch = 1;  // kept with the record; playback starts from 1 or the running pitch
  float pitchVariation = 0;  // half-width of the random spread
  bool enablePitchIncrement = false;
  float pitchIncrementStep = 0;
};

struct SFXControllerSettings {
  std::vector<SoundEffectData> soundEffects;

  // The first record whose key is `key`, or null.
  const SoundEffectData* Find(const std::string& key) const;
};

}  // namespace game
