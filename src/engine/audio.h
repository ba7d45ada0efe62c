#pragma once
// The sound device as the game sees it: voices (one per audio source) that play a clip by name
// with a volume, a pitch and looping. The app puts a mixer behind it; everything else (headless
// runs, tests) gets RecordingAudio, which plays nothing and keeps what was asked.
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual int NewVoice() = 0;
  virtual void ReleaseVoice(int voice) = 0;
  // volume: 0..1; pitch: playback speed, 1 is the clip as it is.
  virtual void Play(int voice, const std::string& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual bool IsPlaying(int voice) const = 0;
};

class RecordingAudio final : public Audio {
 public:
  struct Call {
    enum Kind { Play, Stop } kind;
    int voice;
    std::string clip;
    float volume, pitch;
    bool loop;
  };

  int NewVoice() override;
  void ReleaseVoice(int voice) override;
  void Play(int voice, const std::string& clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetPitch(int voice, float pitch) override;
  // A voice plays from Play until Stop or FinishAll (no clip ever ends by itself here).
  bool IsPlaying(int voice) const override;

  // Every clip that is not looping comes to its end.
  void FinishAll();
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<std::string> playedClips() const;
  void Clear() { calls_.clear(); }

 private:
  struct Voice {
    bool playing = false, loop = false;
  };
  std::unordered_map<int, Voice> voices_;
  std::vector<Call> calls_;
  int next_ = 1;
};

}  // namespace eng
