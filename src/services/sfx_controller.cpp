/*
 * Chooses an audio source from the pool, loads it with a sound's record and plays it. The on/off
 * switch is read from the preferences in Awake and written back on each toggle. `pitchUsed`
 * carries over from one sound to the next, so the order of calls affects the pitch.
 */
#include "services/sfx_controller.h"

#include <algorithm>

#include "engine/prefs.h"
#include "engine/world.h"

namespace game {

SFXController* SFXController::instance = nullptr;

void SFXController::Awake() {
  instance = this;
  loadTime_ = world().time().time;
  // Without a preference store the switch keeps its initial value.
  if (const eng::PrefStore* store = world().prefs())
    sfxAllowed = store->GetInt(sfxAllowedKey, keys::kSFXAllowed.defaultValue ? 1 : 0) == 1;
}

void SFXController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

eng::AudioSource* SFXController::FreeSource() const {
  eng::AudioSource* first = nullptr;
  for (const auto& ref : sources) {
    eng::AudioSource* s = ref.get();
    if (!s) continue;
    if (!s->isPlaying()) return s;
    if (!first) first = s;
  }
  return first;  // all busy: the first one's sound is cut; null for an empty pool
}

void SFXController::PlaySound(const std::string& key) {
  if (!sfxAllowed) return;
  if (world().time().time - loadTime_ < startWorkingCooldown) return;
  const SoundEffectData* found = settings.Find(key);
  // An unknown key gives the default record: no clip, volume 0, and the running pitch back at 1.
  const SoundEffectData record = found ? *found : SoundEffectData{};
  eng::AudioSource* source = FreeSource();
  if (!source) return;
  source->clip = record.sfx;
  source->volume = record.volume;
  source->loop = record.loop;
  // With a step of 0.1, sounds in a row run at 1.1, 1.2, 1.3; the first sound without the
  // increment sets the pitch back to 1.
  pitchUsed = record.enablePitchIncrement ? std::clamp(pitchUsed + record.pitchIncrementStep, kMinPitch, kMaxPitch) : 1.0f;
  // The second clamp is needed because the spread can pass the limits: a running pitch of 3.0 with
  // a variation of 0.2 could draw 3.2.
  source->pitch = std::clamp(pitchRandom_.Range(pitchUsed - record.pitchVariation, pitchUsed + record.pitchVariation),
                             kMinPitch, kMaxPitch);
  source->Play();
}

void SFXController::StopSound(const std::string& key) {
  const SoundEffectData* record = settings.Find(key);
  // An unknown name, or a record without a clip, matches no source.
  if (!record || record->sfx.empty()) return;
  for (const auto& ref : sources)
    if (eng::AudioSource* s = ref.get(); s && !s->clip.empty() && s->clip == record->sfx) s->Stop();
}

bool SFXController::ToggleSFX() {
  // Affects later requests only; sounds already playing run on.
  sfxAllowed = !sfxAllowed;
  if (eng::PrefStore* store = world().prefs()) store->SetInt(sfxAllowedKey, sfxAllowed ? 1 : 0);
  return sfxAllowed;
}

void SFXController::StopAllSounds() {
  for (const auto& ref : sources)
    if (eng::AudioSource* s = ref.get()) s->Stop();
}

void SFXController::PlayTestSound() {
  if (!sources.empty()) PlaySound(testKey);
}

}  // namespace game
