/*
 * Plays one clip through a voice that is requested on the first Play with a clip and then reused.
 * Until then voice_ is 0, and the other methods leave the audio service alone.
 */
#include "engine/audio_source.h"

#include "engine/audio.h"
#include "engine/world.h"

namespace eng {

int AudioSource::Voice() {
  if (voice_ == 0) voice_ = world().audio().NewVoice();
  return voice_;
}

void AudioSource::Play() {
  if (clip.empty()) return;
  world().audio().Play(Voice(), clip, volume, pitch, loop);
}

void AudioSource::Stop() {
  if (voice_ != 0) world().audio().Stop(voice_);
}

bool AudioSource::isPlaying() const { return voice_ != 0 && world().audio().IsPlaying(voice_); }

void AudioSource::SetVolume(float v) {
  // The value is kept even without a voice, so the next Play uses it.
  volume = v;
  if (voice_ != 0) world().audio().SetVolume(voice_, v);
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  if (voice_ != 0) world().audio().SetPitch(voice_, p);
}

void AudioSource::OnDestroy() {
  if (voice_ == 0) return;
  world().audio().Stop(voice_);
  world().audio().ReleaseVoice(voice_);
  // Back to 0, so the released voice is not used again.
  voice_ = 0;
}

}  // namespace eng
