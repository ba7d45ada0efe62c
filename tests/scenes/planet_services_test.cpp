// The planet's sounds, music and analytics through the recording backends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "buildings/building_spot.h"
#include "buildings/shop.h"
#include "core/game_manager.h"
#include "rocket/rocket_building.h"
#include "rocket/tap_to_boost.h"
#include "engine/analytics.h"
#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/haptics.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "scenes/planet_world.h"
#include "services/music_player.h"
#include "services/settings_menu.h"
#include "services/sfx_controller.h"
#include "services/tutorial_manager.h"

namespace {

// Each test gets its own fixture, and with it a fresh store, tuning and world. Preferences a test
// wants the planet to start with must be in the store before Load().
struct PlanetServicesFixture : ::testing::Test, planettest::PlanetWorld {
  void Load() { LoadPlanet(); }
  // The static casts in these accessors rely on the world holding its recording backends; a test
  // that puts another backend in must not call them.
  eng::RecordingAudio& audio() { return static_cast<eng::RecordingAudio&>(world.audio()); }
  const std::vector<eng::AnalyticsEvent>& events() { return static_cast<eng::RecordingAnalytics&>(world.analytics()).events(); }
  // Counts the plays recorded over the life of the world, not of the scene, so music started again
  // after a reload would give 2.
  int MusicPlays() {
    const auto clips = audio().playedClips();
    return static_cast<int>(std::count(clips.begin(), clips.end(), std::string(game::clips::kMusic)));
  }
};

TEST_F(PlanetServicesFixture, MusicSurvivesAReloadAndIsNotDoubled) {
  Load();
  world.Frame(0.02f);
  ASSERT_TRUE(game::MusicPlayer::instance);
  // The address is kept to compare identity later: the music object itself has to live through the
  // reloads, not be replaced by an equal one.
  eng::SceneObject* music = game::MusicPlayer::instance->gameObject();
  EXPECT_EQ(MusicPlays(), 1);
  // The two frames after each reload give the new scene's objects time to start, so a second
  // player would have begun its music before the counts are taken.
  for (int i = 0; i < 2; ++i) {
    world.ReloadActiveScene();
    world.RunFrames(2, 0.02f);
  }
  EXPECT_EQ(game::MusicPlayer::instance->gameObject(), music);
  EXPECT_EQ(MusicPlays(), 1);
  EXPECT_TRUE(music->GetComponent<eng::AudioSource>()->isPlaying());
  int musicObjects = 0;
  // Adds 0 or 1 per object. This catches a second music object that stays silent, which neither
  // the instance nor the play count would show.
  world.ForEachObject([&](eng::SceneObject& o) { musicObjects += o.name == "Music"; });
  EXPECT_EQ(musicObjects, 1);
}

TEST_F(PlanetServicesFixture, LevelStartAndALossAreReportedWithTheLevelNumberOnly) {
  // The stored level counts from 0 and the reported one from 1, so 2 in the store is level 3 in
  // both events.
  store.SetInt("Level", 2);
  Load();
  Tap(kOpenGround);
  game::GameManager::instance->GameOver();
  game::GameManager::instance->Win();  // the game is over already: no second finish
  world.Frame(0.02f);
  using P = eng::AnalyticsParams;
  std::vector<eng::AnalyticsEvent> levelEvents;
  // Tutorial steps go to the same recorder, so they are left out before the level events are
  // counted.
  for (const auto& e : events())
    if (e.name != "tutorial") levelEvents.push_back(e);
  ASSERT_EQ(levelEvents.size(), 2u);
  EXPECT_EQ(levelEvents[0].name, "level_start");
  EXPECT_EQ(levelEvents[0].params, (P{{"level", 3}}));
  EXPECT_EQ(levelEvents[1].name, "level_finish");
  // The parameters are compared as a whole: an extra one, or the result ahead of the level, fails
  // the test.
  EXPECT_EQ(levelEvents[1].params, (P{{"level", 3}, {"result", std::string("lose")}}));
}

TEST_F(PlanetServicesFixture, EachTutorialStepIsReported) {
  Load();
  Tap(kOpenGround);
  for (int i = 0; i < 3; ++i) game::TutorialManager::instance->NextStage();
  std::vector<std::string> steps;
  for (const auto& e : events())
    if (e.name == "tutorial") {
      // Stops the test before params[0] is read from an empty list.
      ASSERT_EQ(e.params.size(), 1u);
      EXPECT_EQ(e.params[0].first, "step_name");
      steps.push_back(std::get<std::string>(e.params[0].second));
    }
  // Comparing the whole list also catches a step that is skipped, sent twice or sent out of order.
  EXPECT_EQ(steps, (std::vector<std::string>{"Tutorial step: 1", "Tutorial step: 2", "Tutorial step: 3"}));
}

TEST_F(PlanetServicesFixture, TheWinPlaysItsFanfareAndStopsTheThruster) {
  Load();
  Tap(kOpenGround);
  // The controller drops sounds in the first second after a load. These 60 frames of 0.02 s make
  // 1.2 s, so the thruster below is really played.
  world.RunFrames(60, 0.02f);
  auto* sfx = game::SFXController::instance;
  ASSERT_TRUE(sfx);
  sfx->PlaySound("Thruster");
  eng::AudioSource* thruster = nullptr;
  // Which source of the pool takes the sound depends on which ones are free, so it is found by its
  // clip. The pointer then lets the same source be checked after the win.
  for (const auto& s : sfx->sources)
    if (s->clip == game::clips::kThruster) thruster = s.get();
  ASSERT_TRUE(thruster);
  game::GameManager::instance->Win();
  EXPECT_FALSE(thruster->isPlaying());
  EXPECT_EQ(audio().playedClips().back(), game::clips::kWin);
  EXPECT_EQ(events().back().name, "level_finish");
  // Nothing is stored for the level here, so the game is on index 0 and reports level 1.
  EXPECT_EQ(events().back().params, (eng::AnalyticsParams{{"level", 1}, {"result", std::string("win")}}));
}

TEST_F(PlanetServicesFixture, TheWinAndTheLossEachGiveTheirHapticOnlyWhileHapticsAreOn) {
  Load();
  Tap(kOpenGround);
  // A reference to the recorder's own list, which belongs to the world. It keeps growing across
  // the scene reloads below, so one reference serves all three games.
  const auto& played = static_cast<eng::RecordingHaptics&>(world.haptics()).played();
  game::GameManager::instance->GameOver();
  EXPECT_EQ(played, std::vector<eng::HapticPattern>{eng::HapticPattern::Failure});
  // A finished game ignores a second finish, so each further result needs a reloaded scene and a
  // new tap to start play.
  world.ReloadActiveScene();
  world.Frame(0.02f);
  Tap(kOpenGround);
  game::GameManager::instance->Win();
  EXPECT_EQ(played.back(), eng::HapticPattern::Success);
  // The switch is stored before the reload, so the third game begins with haptics off.
  store.SetInt("HapticsAllowed", 0);
  world.ReloadActiveScene();
  world.Frame(0.02f);
  Tap(kOpenGround);
  game::GameManager::instance->Win();
  // Still the failure and the success of the first two games; the third win added nothing.
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(PlanetServicesFixture, ABuildingRaisedAndASaleEachGiveTheirHaptic) {
  Load();
  world.Frame(0.02f);
  const auto& played = static_cast<eng::RecordingHaptics&>(world.haptics()).played();
  auto* spot = world.FindObjectOfType<game::BuildingSpot>(true);
  auto* shop = world.FindObjectOfType<game::Shop>(true);
  // Also guards items.back() below, which must not be called on an empty list.
  ASSERT_TRUE(spot && shop && !shop->items.empty());
  // The events are raised directly, so only their link to the haptics is tested, with no need to
  // pay for a building or carry goods to the shop.
  spot->builtEvent.Invoke();
  shop->items.back().triggerAction.Invoke();
  EXPECT_EQ(played, (std::vector<eng::HapticPattern>{eng::HapticPattern::MediumImpact, eng::HapticPattern::Selection}));
}

TEST(PlanetServices, TheLaunchPadAndTheFlightGiveTheirHaptics) {
  game::PlanetTuning tuning;
  eng::World world;
  world.BeginBuild();
  // The pad and the boost stand alone, without the planet. They are created before BuildServices,
  // which is not handed them yet ties their events to the haptics.
  auto* pad = world.CreateObject("Launch Pad")->AddComponent<game::RocketBuilding>();
  auto* boost = world.CreateObject("Tap")->AddComponent<game::TapToBoost>();
  game::BuildServices(world, tuning, nullptr);
  world.EndBuild();
  pad->moduleTakenEvent.Invoke();
  boost->goodTapEvent.Invoke();
  boost->failedEvent.Invoke();
  using H = eng::HapticPattern;
  // In the order of the calls above: module taken, good tap, failed flight.
  EXPECT_EQ(static_cast<eng::RecordingHaptics&>(world.haptics()).played(),
            (std::vector<H>{H::MediumImpact, H::RigidImpact, H::Warning}));
}

TEST_F(PlanetServicesFixture, TheSettingsGearShowsTheSwitchesThatStoreAtOnceAndKeepTheirIcons) {
  store.SetInt("HapticsAllowed", 0);
  Load();
  Tap(kOpenGround);
  // The origin is at the bottom left of a screen 960 high, so these lie 48, 128 and 208 pixels
  // below the top edge, in one column 80 apart.
  const eng::vec2 gear{48, 960 - 48}, sound{48, 960 - 128}, haptics{48, 960 - 208};
  auto* menu = world.FindObjectOfType<game::SettingsMenu>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->hapticsIcon->sprite, "haptics_off");
  // No sound setting is stored, so this shows that sounds are on by default.
  EXPECT_EQ(menu->sfxIcon->sprite, "sound_on");
  // The switch cannot be found while the panel is closed, so Find serves as the check for open and
  // closed.
  EXPECT_FALSE(world.Find("Sound Switch"));
  Tap(gear);
  ASSERT_TRUE(world.Find("Sound Switch"));
  Tap(sound);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("SFXAllowed", -1), 0);
  EXPECT_EQ(menu->sfxIcon->sprite, "sound_off");
  Tap(haptics);
  EXPECT_EQ(store.GetInt("HapticsAllowed", -1), 1);
  EXPECT_EQ(menu->hapticsIcon->sprite, "haptics_on");
  Tap(gear);
  EXPECT_FALSE(world.Find("Sound Switch"));
  EXPECT_FALSE(world.Find("Haptics Switch"));
  world.ReloadActiveScene();
  world.Frame(0.02f);
  Tap(kOpenGround);  // the panel starts with the in-game menu
  EXPECT_FALSE(game::SFXController::instance->AreSFXAllowed());
  // The menu is looked up again because the earlier pointer belongs to the scene before the
  // reload.
  EXPECT_EQ(world.FindObjectOfType<game::SettingsMenu>()->sfxIcon->sprite, "sound_off");
}

TEST_F(PlanetServicesFixture, TheSoundTableNamesEveryGameSoundOnce) {
  const game::SFXControllerSettings table = game::PlanetSoundTable(tuning);
  std::set<std::string> keys, clips;
  for (const auto& s : table.soundEffects) {
    keys.insert(s.key);
    clips.insert(s.sfx);
  }
  EXPECT_EQ(keys, (std::set<std::string>{"Collect", "Place", "Mining", "Bonus", "Constructed", "Spawn", "Rocket Launch",
                                         "Thruster", "Module Dropped", "Fail", "Win"}));
  // A set drops repeats, so equal sizes mean that no two records share a clip.
  EXPECT_EQ(clips.size(), table.soundEffects.size());
  EXPECT_TRUE(table.Find("Thruster")->loop);
  EXPECT_TRUE(table.Find("Collect")->enablePitchIncrement);
}

}  // namespace
