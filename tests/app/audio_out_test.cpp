// The mixed sound of a headless session written to a WAV file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/exe_runner.h"

namespace {

// Samples run from -1 to just below 1. Bytes that are not recognised as a WAV leave the rate at 0
// and the samples empty, which the tests assert against.
struct Wav {
  int rate = 0, channels = 0, bits = 0;
  std::vector<float> samples;
};

// Reads four little-endian bytes, the highest first: 80 BB 00 00 gives 0xBB80 = 48000. Without the
// cast a byte of 0x80 or more could be sign-extended and spoil the bits above it. The caller makes
// sure that at + 4 bytes exist.
std::uint32_t U32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

// Reads at fixed offsets and does not search for chunks, so the samples must begin right after a
// 44-byte header.
Wav ReadWav(const std::string& bytes) {
  Wav w;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0) return w;
  // The channel count has 16 bits, so the mask drops the field after it, which U32 reads along.
  w.channels = static_cast<int>(U32(bytes, 22) & 0xFFFF);
  w.rate = static_cast<int>(U32(bytes, 24));
  w.bits = static_cast<int>(U32(bytes, 34) & 0xFFFF);
  // The size in the header is capped by the bytes really there, so the loop cannot run past the
  // end. Two bytes make a sample.
  const std::size_t n = std::min<std::size_t>(U32(bytes, 40), bytes.size() - 44) / 2;
  for (std::size_t i = 0; i < n; ++i) {
    const auto lo = static_cast<unsigned char>(bytes[44 + 2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[45 + 2 * i]);
    // The 16-bit cast brings back the sign: FF FF is 65535 and becomes -1.
    w.samples.push_back(static_cast<float>(static_cast<std::int16_t>(lo | (hi << 8))) / 32768.0f);
  }
  return w;
}

// Needs from < to, since an empty range would divide 0 by 0.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / double(to - from)));
}

struct AudioOutTest : exetest::ExecutableTest {
  // Seed, length and replay are the same for each call, so two runs differ only in the extra
  // arguments.
  Wav Run(const std::string& extra) {
    const std::string file = (dir / "out.wav").string();
    const exetest::ExeResult r = Exec("--headless --seconds 12 --seed 1 --audio-out " + file + " --replay " +
                                      std::string(ROVER_SOURCE_DIR) + "/docs/replays/drive-into-mine.replay " + extra);
    EXPECT_EQ(r.code, 0) << r.err;
    return ReadWav(exetest::Read(file));
  }
};

}  // namespace

TEST_F(AudioOutTest, TheDriveIntoTheMineSoundsOfMusicMiningAndCollecting) {
  const Wav all = Run("");
  ASSERT_EQ(all.rate, 48000);
  ASSERT_EQ(all.channels, 1);
  ASSERT_EQ(all.bits, 16);
  // 12 s make 576000 samples; the slack is one frame at 60 per second, 800 samples, plus one.
  ASSERT_NEAR(static_cast<double>(all.samples.size()), 12 * 48000.0, 48000 / 60.0 + 1);
  // The first second is the music alone (effects wait a second after the load).
  const float music = Rms(all.samples, 0, 48000);
  EXPECT_GT(music, 0.005f);
  // The same run with the effects at volume 0: what the mining and collecting add.
  std::string silentEffects;
  for (const char* v : {"collectVolume", "placeVolume", "miningVolume", "bonusVolume"})
    silentEffects += std::string(" --set audio.") + v + "=0";
  const Wav musicOnly = Run(silentEffects);
  ASSERT_EQ(musicOnly.samples.size(), all.samples.size());
  const float withEffects = Rms(all.samples, 48000, all.samples.size());
  const float without = Rms(musicOnly.samples, 48000, musicOnly.samples.size());
  EXPECT_GT(without, 0.005f);
  EXPECT_GT(withEffects, without * 1.3f) << "effects " << withEffects << " music " << without;
}

TEST_F(AudioOutTest, MuteWritesSilenceAndLeavesTheSoundSwitchAlone) {
  const Wav w = Run("--mute");
  ASSERT_FALSE(w.samples.empty());
  EXPECT_EQ(Rms(w.samples, 0, w.samples.size()), 0);
  // The switch's row name must not occur in the store's raw bytes: muting a run is not saved as
  // the player's choice.
  EXPECT_EQ(exetest::Read(dir / "prefs.sqlite").find("SFXAllowed"), std::string::npos);
}
