/*
 * Plays clips on numbered voices and sums them into one mono block per Mix call. NewVoice hands
 * out an id, Play ties a clip to it, and Mix advances each playing voice until its clip ends or
 * Stop halts it. Calls with an id that is not in use do nothing.
 */
#include "app/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace app {

namespace {
// Where pitches end up, so a voice always moves and never skips most of its clip.
constexpr float kMinPitch = 0.1f, kMaxPitch = 3.0f;
}  // namespace

// A voice already playing the old clip of this name shares ownership of its samples and plays them
// to the end.
void Mixer::AddClip(const std::string& name, std::vector<float> samples) {
  clips_[name] = std::make_shared<const std::vector<float>>(std::move(samples));
}

// Ids start at 1, so 0 is never a voice. The pointer must not be kept across NewVoice, which may
// move the voices.
Mixer::Voice* Mixer::Find(int voice) {
  if (voice < 1 || voice > static_cast<int>(voices_.size())) return nullptr;
  Voice& v = voices_[static_cast<std::size_t>(voice - 1)];
  return v.used ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(int voice) const { return const_cast<Mixer*>(this)->Find(voice); }

// The id released last is reused first, so a caller must forget an id once it has released it.
int Mixer::NewVoice() {
  int id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    voices_.emplace_back();
    id = static_cast<int>(voices_.size());
  }
  voices_[static_cast<std::size_t>(id - 1)] = Voice{};
  voices_[static_cast<std::size_t>(id - 1)].used = true;
  return id;
}

void Mixer::ReleaseVoice(int voice) {
  // A second release finds no used voice, so an id can't enter the free list twice.
  if (Voice* v = Find(voice)) {
    *v = Voice{};
    free_.push_back(voice);
  }
}

void Mixer::Play(int voice, const std::string& clip, float volume, float pitch, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  auto it = clips_.find(clip);
  // Empty clips are turned away here because Mix reads s[a] and divides by the length.
  if (it == clips_.end() || it->second->empty()) {
    eng::log::WarningOnce(&clips_, "no sound clip named '" + clip + "'; it plays nothing");
    v->playing = false;
    return;
  }
  v->clip = it->second;
  v->position = 0;
  v->volume = std::clamp(volume, 0.0f, 1.0f);
  v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  v->loop = loop;
  v->playing = true;
}

void Mixer::Stop(int voice) {
  if (Voice* v = Find(voice)) v->playing = false;
}

void Mixer::SetVolume(int voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetPitch(int voice, float pitch) {
  if (Voice* v = Find(voice)) v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

bool Mixer::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    // Unused voices are skipped here too, as a reset voice is not playing; a playing one has a
    // clip.
    if (!v.playing) continue;
    const std::vector<float>& s = *v.clip;
    const double length = static_cast<double>(s.size());
    const float gain = v.volume * master_;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
      if (pos >= length) {
        if (!v.loop) {
          v.playing = false;
          break;
        }
        // Keeps the fraction past the end, so the loop stays in time: at length 100, position
        // 100.5 becomes 0.5.
        pos = std::fmod(pos, length);
      }
      // Linear interpolation between neighbours; a looping clip wraps to its start.
      const std::size_t a = static_cast<std::size_t>(pos);
      // Position 2.25 gives three quarters of sample 2 and one quarter of sample 3; the last
      // sample of a clip that doesn't loop is paired with itself.
      const std::size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      const float t = static_cast<float>(pos - static_cast<double>(a));
      out[i] += gain * (s[a] + (s[b] - s[a]) * t);
      pos += v.pitch;
    }
    v.position = pos;
    // A clip that ends exactly with the block stops now, so IsPlaying needn't wait for the next
    // Mix.
    if (!v.loop && pos >= length) v.playing = false;
  }
  // Limits the sum, not each voice: two voices at 0.8 add up to 1.6 and come out as 1.
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace app
