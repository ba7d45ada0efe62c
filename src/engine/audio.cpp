/*
 * Stands in for a sound device by logging Play and Stop calls and tracking a playing state for
 * each voice. Volume and pitch changes made after Play leave no trace.
 */
#include "engine/audio.h"

namespace eng {

int RecordingAudio::NewVoice() {
  // Ids count up from 1 and are not reused after release, so 0 stays free for AudioSource to mean
  // "no voice yet".
  voices_[next_] = {};
  return next_++;
}

void RecordingAudio::ReleaseVoice(int voice) { voices_.erase(voice); }

void RecordingAudio::Play(int voice, const std::string& clip, float volume, float pitch, bool loop) {
  calls_.push_back({Call::Play, voice, clip, volume, pitch, loop});
  // The call is logged even for an unknown or released voice, but only a known voice changes
  // state.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second = {true, loop};
}

void RecordingAudio::Stop(int voice) {
  calls_.push_back({Call::Stop, voice, {}, 0, 0, false});
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

void RecordingAudio::SetVolume(int, float) {}

void RecordingAudio::SetPitch(int, float) {}

bool RecordingAudio::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playing;
}

void RecordingAudio::FinishAll() {
  for (auto& [id, v] : voices_)
    if (!v.loop) v.playing = false;
}

std::vector<std::string> RecordingAudio::playedClips() const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.kind == Call::Play) out.push_back(c.clip);
  return out;
}

}  // namespace eng
