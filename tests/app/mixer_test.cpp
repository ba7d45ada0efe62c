/*
 * Compares the mixer's output with a short ramp clip sample by sample, and checks the synthesised
 * clips for loudness, peak, length and loop seam. A mixer test plays clips on voices and pulls
 * frames through Mixed. Voices keep their position between pulls, so what a later pull returns
 * depends on how many frames went before. The clip tests take only the sample rate from the mixer.
 */
#include "app/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "app/clip_synth.h"
#include "scenes/planet_scene.h"

namespace {

using app::Mixer;

std::vector<float> Mixed(Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames));
  m.Mix(out.data(), frames);
  return out;
}

// An empty range gives 0 instead of a division by zero; the default end is cut to the size.
float Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0;
}

struct MixerFixture : ::testing::Test {
  Mixer mixer;
  // Sample i holds i / 10, so an output value tells which clip position it came from.
  void SetUp() override { mixer.AddClip("ramp", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}); }
};

TEST_F(MixerFixture, PlaysAClipOnceAtItsVolumeThenStops) {
  const int v = mixer.NewVoice();
  mixer.Play(v, "ramp", 0.5f, 1, false);
  const std::vector<float> out = Mixed(mixer, 10);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[i], 0.05f * i, 1e-6) << i;
  EXPECT_EQ(out[8], 0);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST_F(MixerFixture, PitchResamplesAndLoopingWraps) {
  const int v = mixer.NewVoice();
  mixer.Play(v, "ramp", 1, 2, true);
  const std::vector<float> out = Mixed(mixer, 6);
  // Pitch 2 reads samples 0, 2, 4, 6, then wraps to 0. Six frames advance 12 samples, so the
  // slower pitch goes on from 4, then 4.5.
  const float expected[] = {0, 0.2f, 0.4f, 0.6f, 0, 0.2f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.SetPitch(v, 0.5f);
  const std::vector<float> slow = Mixed(mixer, 2);
  EXPECT_NEAR(slow[0], 0.4f, 1e-6);
  EXPECT_NEAR(slow[1], 0.45f, 1e-6);  // halfway between two samples
}

TEST_F(MixerFixture, VoicesAddUpAndTheSumStaysInRange) {
  for (int i = 0; i < 4; ++i) mixer.Play(mixer.NewVoice(), "ramp", 1, 1, true);
  for (float x : Mixed(mixer, 16)) {
    EXPECT_LE(x, 1.0f);
    EXPECT_GE(x, -1.0f);
  }
  // 16 frames are two whole loops of 8, so all voices are back at sample 0. At the ramp's end
  // their plain sum would be 2.8.
  const std::vector<float> out = Mixed(mixer, 2);
  EXPECT_NEAR(out[1], 0.4f, 1e-6);  // four voices of 0.1
}

TEST_F(MixerFixture, UnknownClipsStoppedVoicesAndMuteAreSilent) {
  const int a = mixer.NewVoice(), b = mixer.NewVoice();
  mixer.Play(a, "nope", 1, 1, true);
  EXPECT_FALSE(mixer.IsPlaying(a));
  mixer.Play(b, "ramp", 1, 1, true);
  mixer.Stop(b);
  EXPECT_EQ(Rms(Mixed(mixer, 16)), 0);
  mixer.Play(b, "ramp", 1, 1, true);
  mixer.SetMasterVolume(0);
  EXPECT_EQ(Rms(Mixed(mixer, 16)), 0);
  EXPECT_TRUE(mixer.IsPlaying(b));  // muted, not stopped
  mixer.ReleaseVoice(b);
  EXPECT_FALSE(mixer.IsPlaying(b));
  mixer.Play(b, "ramp", 1, 1, true);  // a released voice does nothing
  EXPECT_FALSE(mixer.IsPlaying(b));
}

TEST(ClipSynth, EveryClipTheGameNamesIsMadeAudibleAndDistinct) {
  const auto clips = app::SynthesiseClips(Mixer::kSampleRate);
  std::set<std::string> names;
  std::set<std::size_t> lengths;
  for (const auto& [name, s] : clips) {
    names.insert(name);
    lengths.insert(s.size());
    EXPECT_GT(Rms(s), 0.05f) << name;
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    EXPECT_LE(peak, 0.95f) << name;
  }
  // Length stands for the sound here: a new clip needs a length no other clip has.
  EXPECT_EQ(lengths.size(), clips.size());  // no two clips are the same sound
  game::PlanetTuning tuning;
  for (const auto& record : game::PlanetSoundTable(tuning).soundEffects) EXPECT_TRUE(names.count(record.sfx)) << record.sfx;
  EXPECT_TRUE(names.count(game::clips::kMusic));
}

TEST(ClipSynth, LoopingClipsJoinWithoutAJump) {
  const auto clips = app::SynthesiseClips(Mixer::kSampleRate);
  for (const auto& [name, s] : clips) {
    if (name != game::clips::kMusic && name != game::clips::kThruster) continue;
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // A loop steps from the last sample to the first, so that step may be little larger than the
    // largest one inside the clip.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.5f + 1e-4f) << name;
  }
}

}  // namespace
