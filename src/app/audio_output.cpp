/*
 * Moves mixed samples to one of two outputs behind a common interface. Once a frame the pump asks
 * its sink how many samples it wants, mixes exactly that many into a reused buffer and hands them
 * over at once. The device answers from what SDL still has queued, the file from the frame time
 * that has passed, so a recording's length follows the frame times and not a sound card. A sink
 * has to be opened before it is pumped.
 */
#include "app/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "app/mixer.h"
#include "engine/log.h"

namespace app {

namespace {

// The multiplication comes before the integer division: a rate of 48000 gives 2880 samples, while
// 60 / 1000 on its own would be 0.
constexpr int kAheadFrames = Mixer::kSampleRate * 60 / 1000;

// Least significant byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02
// 01.
void PutU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The 44-byte header of a mono 16-bit PCM file with `samples` samples.
void WavHeader(unsigned char* h, long long samples) {
  const std::uint32_t data = static_cast<std::uint32_t>(std::min<long long>(samples * 2, 0xFFFFFFF0ll));
  std::memcpy(h, "RIFF", 4);
  PutU32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 1);  // PCM
  PutU16(h + 22, 1);  // mono
  PutU32(h + 24, Mixer::kSampleRate);
  PutU32(h + 28, Mixer::kSampleRate * 2);
  PutU16(h + 32, 2);
  PutU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, data);
}

}  // namespace

DeviceSink::~DeviceSink() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

namespace {
// The sound library under SDL writes its own lines to stderr when a machine has no sound card;
// the game says it once in its log instead, so the player's terminal stays quiet.
class QuietStderr {
 public:
  // The duplicate is the only way back to the real stderr. If it cannot be made, stderr is left as
  // it is.
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};
}  // namespace

bool DeviceSink::Open(std::string* error) {
  // Lives until the function returns, so stderr comes back on the failure paths too.
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = nullptr;  // fed by queueing from the frame loop
  SDL_AudioSpec got{};
  // The last argument allows SDL no changes to the format, so it converts for the hardware itself
  // and the queue keeps holding mono floats at the mixer's rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    *error = SDL_GetError();
    return false;
  }
  // SDL opens a device paused; without this the queue would never drain.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int DeviceSink::FramesWanted(float) {
  // SDL counts bytes, and with one channel a float is one frame. With 2880 wanted ahead and 2000
  // queued, 880 are asked for.
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
  return std::max(0, kAheadFrames - queued);
}

void DeviceSink::Write(const float* samples, int frames) {
  SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames) * sizeof(float));
}

bool WavSink::Open(const std::string& path, std::string* error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  unsigned char header[44];
  // Holds the place of the first 44 bytes, so samples can follow directly; Close writes the final
  // header over it.
  WavHeader(header, 0);
  std::fwrite(header, 1, sizeof header, file_);
  return true;
}

int WavSink::FramesWanted(float realDt) {
  owed_ += static_cast<double>(realDt) * Mixer::kSampleRate;
  // Only whole samples can be written, so the fraction is carried over: 484.8 owed returns 484 and
  // leaves 0.8 for the next frame. Dropping it would make the file drift shorter than the run.
  const int n = static_cast<int>(owed_);
  owed_ -= n;
  return n;
}

void WavSink::Write(const float* samples, int frames) {
  if (!file_ || failed_) return;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) pcm[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(samples[i] * 32767.0f));
  if (std::fwrite(pcm.data(), 2, pcm.size(), file_) != pcm.size()) {
    failed_ = true;
    eng::log::Warning("cannot write the sound to " + path_ + "; the file ends here");
    return;
  }
  written_ += frames;
}

void WavSink::Close() {
  // A null file makes a second call harmless, as when the destructor follows an explicit Close.
  if (!file_) return;
  unsigned char header[44];
  WavHeader(header, written_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, file_) != sizeof header)
    eng::log::Warning("cannot complete the sound file " + path_);
  std::fclose(file_);
  file_ = nullptr;
}

void AudioPump::Update(float, float realDt) {
  if (!sink_) return;
  const int n = sink_->FramesWanted(realDt);
  if (n <= 0) return;
  buffer_.resize(static_cast<std::size_t>(n));
  mixer_.Mix(buffer_.data(), n);
  sink_->Write(buffer_.data(), n);
}

}  // namespace app
