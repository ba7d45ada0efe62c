// The sound effects with their table and pool of sources, the music, the haptics, the analytics
// and the social start-up; the game's start, win and game over are bound to them here.
#include "buildings/building_spot.h"
#include "buildings/shop.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/level_manager.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "rocket/rocket_building.h"
#include "rocket/tap_to_boost.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"
#include "services/analytics_manager.h"
#include "services/music_player.h"
#include "services/settings_menu.h"
#include "services/sfx_controller.h"
#include "services/social_sdk_init.h"
#include "services/vibration_controller.h"

namespace game {

namespace {

using eng::SceneObject;

constexpr float kMusicVolume = 0.35f;
constexpr eng::vec4 kSettingsPlate{0.2f, 0.24f, 0.32f, 0.8f};

// A round button on the in-game menu's top left with an icon; `icon` gives the icon's image.
eng::Button* AddIconButton(eng::World& world, SceneObject* parent, const char* name, const char* sprite, float y,
                           eng::Image** icon = nullptr) {
  eng::Image* plate = scene::AddImage(world, parent, name, "circle", {0, 1}, {48, y}, {64, 64}, kSettingsPlate);
  auto* button = plate->gameObject()->AddComponent<eng::Button>();
  eng::Image* image = scene::AddImage(world, plate->gameObject(), "Icon", sprite, {0.5f, 0.5f}, {0, 0}, {44, 44});
  if (icon) *icon = image;
  return button;
}

// The gear and, below it while open, the sound and haptics switches.
void BuildSettingsMenu(eng::World& world, SceneObject* inGameMenu) {
  if (!inGameMenu) return;
  SceneObject* root = scene::AddPanel(world, inGameMenu, "Settings");
  auto* menu = root->AddComponent<SettingsMenu>();
  eng::Button* gear = AddIconButton(world, root, "Gear", "gear", -48);
  eng::Image* sfxIcon = nullptr;
  eng::Image* hapticsIcon = nullptr;
  eng::Button* sfx = AddIconButton(world, root, "Sound Switch", "sound_on", -128, &sfxIcon);
  eng::Button* haptics = AddIconButton(world, root, "Haptics Switch", "haptics_on", -208, &hapticsIcon);
  menu->sfxIcon = sfxIcon;
  menu->hapticsIcon = hapticsIcon;
  for (eng::Button* b : {sfx, haptics}) {
    menu->buttons.emplace_back(b->gameObject());
    b->gameObject()->SetActive(false);
  }
  scene::Bind(gear->onClick, menu, [](SettingsMenu& m) { m.ToggleMenu(); }, "Settings");
  scene::Bind(sfx->onClick, menu, [](SettingsMenu& m) { m.ToggleSFX(); }, "Sound switch");
  scene::Bind(haptics->onClick, menu, [](SettingsMenu& m) { m.ToggleVibration(); }, "Haptics switch");
}

// The level number of the level being played (index + 1).
int LevelNumber() {
  const LevelManager* level = Instance<LevelManager>("analytics report level 1");
  return (level ? level->GetCurrentLevel() : 0) + 1;
}

// Haptics where a player expects them: a medium impact when a building stands or a module joins
// the rocket, a light selection tap for a sale, a rigid impact for a good tap in flight, a warning
// for the failed flight, a success for the win, a failure for the lost level.
void Vibrate(void (VibrationController::*pattern)()) {
  if (VibrationController* v = Instance<VibrationController>("no haptics are played")) (v->*pattern)();
}

void BindGameEvents(GameManager& gm) {
  gm.GetStartGameEvent().Subscribe([] {
    if (AnalyticsManager* analytics = Instance<AnalyticsManager>("the level start is not reported"))
      analytics->SendLevelStart(LevelNumber());
  });
  gm.GetWinEvent().Subscribe([] {
    if (SFXController* sfx = Instance<SFXController>("the win makes no sound")) {
      sfx->PlaySound("Win");
      sfx->StopSound("Thruster");
    }
    if (AnalyticsManager* analytics = Instance<AnalyticsManager>("the level finish is not reported"))
      analytics->SendLevelEnd(LevelNumber(), true);
    Vibrate(&VibrationController::SuccessVibration);
  });
  gm.GetGameOverEvent().Subscribe([] {
    if (AnalyticsManager* analytics = Instance<AnalyticsManager>("the level finish is not reported"))
      analytics->SendLevelEnd(LevelNumber(), false);
    Vibrate(&VibrationController::FailureVibration);
  });
}

}  // namespace

SFXControllerSettings PlanetSoundTable(const PlanetTuning& t) {
  const PlanetTuning::Audio& a = t.audio;
  SFXControllerSettings s;
  auto add = [&s](const char* key, const char* clip, float volume) -> SoundEffectData& {
    SoundEffectData& d = s.soundEffects.emplace_back();
    d.key = key;
    d.sfx = clip;
    d.volume = volume;
    return d;
  };
  SoundEffectData& collect = add("Collect", clips::kCollect, a.collectVolume);
  collect.enablePitchIncrement = true;
  collect.pitchIncrementStep = a.collectIncrement;
  add("Place", clips::kPlace, a.placeVolume);
  add("Mining", clips::kMining, a.miningVolume).pitchVariation = a.miningVariation;
  add("Bonus", clips::kBonus, a.bonusVolume);
  add("Constructed", clips::kConstructed, a.constructedVolume);
  add("Spawn", clips::kSpawn, a.spawnVolume);
  add("Rocket Launch", clips::kRocketLaunch, a.rocketLaunchVolume);
  add("Thruster", clips::kThruster, a.thrusterVolume).loop = true;
  add("Module Dropped", clips::kModuleDropped, a.moduleDroppedVolume);
  add("Fail", clips::kFail, a.failVolume);
  add("Win", clips::kWin, a.winVolume);
  return s;
}

void BuildServices(eng::World& world, const PlanetTuning& t, GameManager* gm) {
  SceneObject* sfxObject = world.CreateObject("SFX");
  auto* sfx = sfxObject->AddComponent<SFXController>();
  sfx->settings = PlanetSoundTable(t);
  sfx->testKey = "Collect";
  for (int i = 0; i < t.audio.sources; ++i)
    sfx->sources.emplace_back(world.CreateObject("Source " + std::to_string(i), sfxObject)->AddComponent<eng::AudioSource>());

  // A copy from every load; the one from the first load plays on and the others remove
  // themselves.
  SceneObject* musicObject = world.CreateObject("Music");
  auto* music = musicObject->AddComponent<eng::AudioSource>();
  music->clip = clips::kMusic;
  music->volume = kMusicVolume;
  music->loop = true;
  musicObject->AddComponent<MusicPlayer>();

  SceneObject* services = world.CreateObject("Services");
  services->AddComponent<VibrationController>();
  services->AddComponent<AnalyticsManager>();
  services->AddComponent<SocialSDKInit>();
  if (gm) {
    BindGameEvents(*gm);
    BuildSettingsMenu(world, gm->inGameMenu.get());
  }
  world.ForEachObject([](SceneObject& o) {
    if (auto* spot = o.GetComponent<BuildingSpot>()) spot->builtEvent.Subscribe([] { Vibrate(&VibrationController::MediumVibration); });
    if (auto* pad = o.GetComponent<RocketBuilding>()) pad->moduleTakenEvent.Subscribe([] { Vibrate(&VibrationController::MediumVibration); });
    if (auto* boost = o.GetComponent<TapToBoost>()) {
      boost->goodTapEvent.Subscribe([] { Vibrate(&VibrationController::RigidVibration); });
      boost->failedEvent.Subscribe([] { Vibrate(&VibrationController::WarningVibration); });
    }
    if (auto* shop = o.GetComponent<Shop>())
      for (ShopItem& item : shop->items) item.triggerAction.Subscribe([] { Vibrate(&VibrationController::SelectionVibration); });
  });
}

}  // namespace game
