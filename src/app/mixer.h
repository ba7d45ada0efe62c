#pragma once
// The sound device's mixer: named clips (mono samples at the output rate) played on voices,
// each with a volume, a pitch (by resampling) and looping, summed into one mono stream. Runs on
// the main thread: the frame loop asks it for as many samples as the output wants.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"

namespace app {

class Mixer final : public eng::Audio {
 public:
  static constexpr int kSampleRate = 48000;

  void AddClip(const std::string& name, std::vector<float> samples);
  bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
  // 0 silences everything (--mute); the voices play on.
  void SetMasterVolume(float v) { master_ = v; }

  int NewVoice() override;
  void ReleaseVoice(int voice) override;
  // An unknown clip plays nothing (and says so once).
  void Play(int voice, const std::string& clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetPitch(int voice, float pitch) override;
  bool IsPlaying(int voice) const override;

  // Writes the next `frames` samples, each within -1..1.
  void Mix(float* out, int frames);

 private:
  using Clip = std::shared_ptr<const std::vector<float>>;
  struct Voice {
    Clip clip;
    double position = 0;  // in samples of the clip
    float volume = 0, pitch = 1;
    bool loop = false, playing = false, used = false;
  };
  Voice* Find(int voice);
  const Voice* Find(int voice) const;

  std::unordered_map<std::string, Clip> clips_;
  std::vector<Voice> voices_;  // voice id - 1
  std::vector<int> free_;
  float master_ = 1;
};

}  // namespace app
