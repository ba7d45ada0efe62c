#pragma once
// Where the mixed sound goes: the SDL audio device, or a WAV file (--audio-out). AudioPump is the
// world system that, every frame, asks the mixer for what the output wants and hands it over, on
// the main thread (the device is fed by queueing, so no audio thread touches the game).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/system.h"

namespace app {

class Mixer;

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Samples to mix this frame, given the frame's real time in seconds.
  virtual int FramesWanted(float realDt) = 0;
  virtual void Write(const float* samples, int frames) = 0;
};

// SDL's default output device, mono float at the mixer's rate, kept about 60 ms ahead.
class DeviceSink final : public AudioSink {
 public:
  ~DeviceSink() override;
  // False with the reason when there is no device.
  bool Open(std::string* error);
  int FramesWanted(float realDt) override;
  void Write(const float* samples, int frames) override;

 private:
  unsigned device_ = 0;
};

// 16-bit mono PCM at the mixer's rate; the header's sizes are filled in by Close.
class WavSink final : public AudioSink {
 public:
  ~WavSink() override { Close(); }
  bool Open(const std::string& path, std::string* error);
  int FramesWanted(float realDt) override;
  void Write(const float* samples, int frames) override;
  void Close();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  double owed_ = 0;  // samples of frame time not written yet
  long long written_ = 0;
  bool failed_ = false;
};

class AudioPump final : public eng::System {
 public:
  AudioPump(Mixer& mixer, std::unique_ptr<AudioSink> sink) : mixer_(mixer), sink_(std::move(sink)) {}
  void Update(float dt, float realDt) override;
  // Ends the output (closes the device, completes the file).
  void Close() { sink_.reset(); }

 private:
  Mixer& mixer_;
  std::unique_ptr<AudioSink> sink_;
  std::vector<float> buffer_;
};

}  // namespace app
