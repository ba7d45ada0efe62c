/*
 * Runs the sound controller over a small pool of sources and reads the outcome from the recording
 * audio backend. The fixture fills a sound table, makes the sources and lets the first second
 * pass, in which the controller drops sounds. The tests then play and stop sounds by name to check
 * the choice of record and source, the pitch, and the stored on/off switch.
 */
#include "services/sfx_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

using game::SFXController;
using game::SoundEffectData;

struct SFXFixture : ::testing::Test {
  eng::MemoryPrefStore store;
  eng::World world;
  SFXController* sfx = nullptr;
  std::vector<eng::AudioSource*> sources;

  eng::RecordingAudio& audio() { return static_cast<eng::RecordingAudio&>(world.audio()); }

  // The controller with `count` sources, a second past the load unless `wait` is false.
  void Build(int count = 3, bool wait = true) {
    // Set before the controller is added, because it reads the stored switch when it is created.
    world.SetPrefs(&store);
    world.BeginBuild();
    eng::SceneObject* o = world.CreateObject("SFX");
    sfx = o->AddComponent<SFXController>();
    // "Collect" is listed twice with different clips, so that the tests can tell that the first
    // record wins. "Thruster" is the one that loops.
    sfx->settings.soundEffects = {
        {"Collect", "blip", 0.6f, false, 1, 0, true, 0.1f},
        {"Place", "click", 0.5f, false, 1, 0, false, 0},
        {"Collect", "second blip", 0.2f, false, 1, 0, false, 0},
        {"Thruster", "thruster", 0.7f, true, 1, 0, false, 0},
        {"Silent", "", 1, false, 1, 0, false, 0},
    };
    for (int i = 0; i < count; ++i) {
      sources.push_back(world.CreateObject("Source", o)->AddComponent<eng::AudioSource>());
      sfx->sources.emplace_back(sources.back());
    }
    world.EndBuild();
    // 51 frames of 0.02 s come to 1.02 s, just past the silent first second.
    if (wait) world.RunFrames(51, 0.02f);
  }

  // Pitches of the plays, in order.
  std::vector<float> Pitches() const {
    // The const_cast is there only because audio() is not const. Calls other than plays are left
    // out.
    std::vector<float> out;
    for (const auto& c : const_cast<SFXFixture*>(this)->audio().calls())
      if (c.kind == eng::RecordingAudio::Call::Play) out.push_back(c.pitch);
    return out;
  }
};

TEST_F(SFXFixture, PlaysTheFirstRecordOfANameWithItsVolumeAndLooping) {
  Build();
  sfx->PlaySound("Collect");
  sfx->PlaySound("Thruster");
  ASSERT_EQ(audio().calls().size(), 2u);
  EXPECT_EQ(audio().calls()[0].clip, "blip");
  EXPECT_FLOAT_EQ(audio().calls()[0].volume, 0.6f);
  EXPECT_FALSE(audio().calls()[0].loop);
  EXPECT_EQ(audio().calls()[1].clip, "thruster");
  EXPECT_TRUE(audio().calls()[1].loop);
  // "Collect" is still playing on source 0, so the thruster goes to source 1.
  EXPECT_EQ(sources[1]->clip, "thruster");  // the first free source
}

TEST_F(SFXFixture, UnknownNamesAndRecordsWithoutAClipPlayNothing) {
  Build();
  sfx->PlaySound("collect");  // case matters
  sfx->PlaySound("Nope");
  sfx->PlaySound("Silent");
  EXPECT_TRUE(audio().playedClips().empty());
}

TEST_F(SFXFixture, SoundsInTheFirstSecondAfterALoadAreDroppedNotDelayed) {
  Build(3, false);
  // Half a second of game time, so the controller is still in its silent phase.
  world.RunFrames(25, 0.02f);
  sfx->PlaySound("Place");
  world.SetTimeScale(0);
  world.RunFrames(100, 0.02f);  // frozen game time does not count
  sfx->PlaySound("Place");
  EXPECT_TRUE(audio().playedClips().empty());
  world.SetTimeScale(1);
  // Another 0.52 s makes 1.02 s of running time in all. The 100 frozen frames in between added
  // nothing.
  world.RunFrames(26, 0.02f);
  EXPECT_TRUE(audio().playedClips().empty());  // nothing held back comes out
  sfx->PlaySound("Place");
  EXPECT_EQ(audio().playedClips(), std::vector<std::string>{"click"});
}

TEST_F(SFXFixture, AnIncrementingRunRisesAndAnyOtherSoundResetsIt) {
  Build();
  for (const char* key : {"Collect", "Collect", "Collect", "Place", "Collect"}) {
    sfx->PlaySound(key);
    // Ends the voices so that five plays in a row do not use up the three sources.
    audio().FinishAll();
  }
  const std::vector<float> p = Pitches();
  ASSERT_EQ(p.size(), 5u);
  // The pitch rises by the step of 0.1 before the sound plays, so the first "Collect" is already
  // at 1.1. "Place" goes back to 1.0 and the next run begins again at 1.1.
  const float expected[] = {1.1f, 1.2f, 1.3f, 1.0f, 1.1f};
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], expected[i], 1e-5) << i;
}

TEST_F(SFXFixture, TheRunningPitchStaysWithinItsRange) {
  Build();
  // Six steps of 1 would take the pitch from 1 to 7 without the upper limit; the step of -10
  // further down then tests the lower one.
  sfx->settings.soundEffects[0].pitchIncrementStep = 1;
  for (int i = 0; i < 6; ++i) sfx->PlaySound("Collect");
  EXPECT_FLOAT_EQ(sfx->pitchUsed, SFXController::kMaxPitch);
  sfx->settings.soundEffects[0].pitchIncrementStep = -10;
  sfx->PlaySound("Collect");
  EXPECT_FLOAT_EQ(sfx->pitchUsed, SFXController::kMinPitch);
  for (float p : Pitches()) {
    EXPECT_GE(p, SFXController::kMinPitch);
    EXPECT_LE(p, SFXController::kMaxPitch);
  }
}

TEST_F(SFXFixture, PitchVariationSpreadsAroundTheRunningPitch) {
  Build();
  sfx->settings.soundEffects[1].pitchVariation = 0.1f;
  // "Place" does not increment, so the running pitch stays at 1 and each play lies between 0.9 and
  // 1.1. The last check wants the plays to cover more than half of that range.
  for (int i = 0; i < 50; ++i) sfx->PlaySound("Place");
  float lo = 10, hi = 0;
  for (float p : Pitches()) lo = std::min(lo, p), hi = std::max(hi, p);
  EXPECT_GE(lo, 0.9f);
  EXPECT_LE(hi, 1.1f);
  EXPECT_GT(hi - lo, 0.1f);
}

TEST_F(SFXFixture, WithEverySourceBusyTheFirstOneIsTakenOver) {
  Build(2);
  sfx->PlaySound("Thruster");
  sfx->PlaySound("Place");
  sfx->PlaySound("Collect");
  EXPECT_EQ(sources[0]->clip, "blip");
  EXPECT_EQ(sources[1]->clip, "click");
  // The same voice in the first and last call shows that the thruster's source was reused,
  // although it was looping.
  EXPECT_EQ(audio().calls().back().voice, audio().calls().front().voice);
}

TEST_F(SFXFixture, AnEmptyPoolPlaysNothing) {
  Build(0);
  sfx->PlaySound("Collect");
  sfx->PlayTestSound();
  sfx->StopSound("Collect");
  EXPECT_TRUE(audio().calls().empty());
}

TEST_F(SFXFixture, StopSoundStopsTheSourcesOfTheClipEvenWithSoundsOff) {
  Build();
  sfx->PlaySound("Thruster");
  sfx->PlaySound("Place");
  // ToggleSFX returns the new state, so false means that sounds are now off.
  EXPECT_FALSE(sfx->ToggleSFX());
  EXPECT_EQ(store.GetInt("SFXAllowed", -1), 0);
  sfx->PlaySound("Collect");
  EXPECT_EQ(audio().playedClips().size(), 2u);  // the switch holds the new one back
  // Stopping ignores the switch; otherwise a loop begun before the sounds were turned off could
  // not be ended.
  sfx->StopSound("Thruster");
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
}

TEST_F(SFXFixture, AnUnknownNameOrAClipLessRecordStopsNothing) {
  Build();
  sfx->PlaySound("Nope");  // leaves source 0 without a clip and silent, so "Place" takes it
  sfx->PlaySound("Place");
  sfx->PlaySound("Thruster");
  const std::size_t calls = audio().calls().size();
  sfx->StopSound("Nope");
  sfx->StopSound("Silent");
  // The count takes in backend calls of every kind, not only plays.
  EXPECT_EQ(audio().calls().size(), calls);
  EXPECT_TRUE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
}

TEST_F(SFXFixture, TheStoredSwitchIsReadAtCreation) {
  store.SetInt("SFXAllowed", 0);
  Build();
  EXPECT_FALSE(sfx->AreSFXAllowed());
  sfx->PlaySound("Place");
  EXPECT_TRUE(audio().calls().empty());
  // Toggling from the stored 0 gives on, and the new state is written back at once.
  EXPECT_TRUE(sfx->ToggleSFX());
  EXPECT_EQ(store.GetInt("SFXAllowed", -1), 1);
}

}  // namespace
