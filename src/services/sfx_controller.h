#pragma once
// Plays the game's sounds by name from a shared pool of audio sources, with the sounds switch
// stored under "SFXAllowed". Sounds asked for in the first second of game time after the scene
// loads are dropped, so the scene's own set-up makes no noise.
#include <string>
#include <vector>

#include "core/save_keys.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "services/sound_effect_data.h"

namespace game {

class SFXController final : public eng::Component {
 public:
  static SFXController* instance;
  // Where the running pitch stays, so a long run of rising sounds never turns shrill or inaudible.
  static constexpr float kMinPitch = 0.1f, kMaxPitch = 3.0f;

  bool sfxAllowed = true;
  std::string sfxAllowedKey = keys::kSFXAllowed.name;
  float pitchUsed = 1;
  SFXControllerSettings settings;
  float startWorkingCooldown = 1;  // seconds of game time after the load
  std::vector<eng::Ref<eng::AudioSource>> sources;
  std::string testKey;

  void PlaySound(const std::string& key);
  void StopSound(const std::string& key);
  bool AreSFXAllowed() const { return sfxAllowed; }
  bool ToggleSFX();
  void StopAllSounds();
  void PlayTestSound();

  void Awake() override;
  void OnDestroy() override;

 private:
  eng::AudioSource* FreeSource() const;
  double loadTime_ = 0;
  // Its own draws: whether sounds play never changes the game's random sequence.
  eng::Random pitchRandom_;
};

}  // namespace game
