// The game's managers: game state and menus, phase of play, interface counters and reloads, level
// and wallet, saved progress, and the win confetti; and the buttons bound to their operations.
#include "core/back_key.h"
#include "core/game_manager.h"
#include "core/gameplay_loop.h"
#include "core/level_manager.h"
#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "core/save_load_manager.h"
#include "core/to_load_level_checker.h"
#include "kits/ui_fx/ui_confetti.h"
#include "core/ui_manager.h"
#include "player/joystick.h"
#include "player/motor.h"
#include "player/sky.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using eng::vec4;
using scene::Bind;

// Three bursts in front of the main camera, so they show whatever the rig looks at.
std::vector<eng::Ref<eng::ParticleSystem>> BuildConfetti(eng::World& world) {
  std::vector<eng::Ref<eng::ParticleSystem>> systems;
  SceneObject* parent = world.FindWithTag("MainCamera");
  const struct {
    vec3 place;
    vec4 color;
  } bursts[] = {{{-1.6f, 0.6f, 5}, {1, 0.35f, 0.45f, 1}}, {{0, 1.2f, 5}, {1, 0.85f, 0.25f, 1}}, {{1.6f, 0.6f, 5}, {0.35f, 0.8f, 1, 1}}};
  for (const auto& b : bursts) {
    SceneObject* o = scene::Child(world, parent, "Confetti", b.place);
    auto* particles = o->AddComponent<eng::ParticleSystem>();
    particles->color = b.color;
    particles->burst = 60;
    particles->rate = 0;
    particles->loop = false;
    particles->lifetime = 1.6f;
    particles->speed = 3;
    particles->size = 0.08f;
    systems.emplace_back(particles);
  }
  return systems;
}

}  // namespace

SceneObject* BuildGameFlow(eng::World& world, const PlanetTuning& t, const PlanetInterface& ui, SceneObject* rover, Sky* sky) {
  SceneObject* game = world.CreateObject("Game");
  auto* gm = game->AddComponent<GameManager>();
  gm->startMenu = ui.startMenu;
  gm->inGameMenu = ui.inGameMenu;
  gm->winMenu = ui.winMenu;
  gm->gameOverMenu = ui.gameOverMenu;

  auto* joystick = ui.joystick->AddComponent<Joystick>();
  joystick->joystickBG = ui.joystickBase;
  joystick->joystickController = ui.joystickKnob;
  joystick->minTouchDistance = t.joystick.minTouchDistance;
  joystick->motor = rover->GetComponent<Motor>();

  auto* loop = game->AddComponent<GameplayLoop>();
  loop->joystickController = ui.joystick;
  loop->rover = rover;
  loop->tapController = ui.tapControls;
  if (sky) loop->showStarsEvent.Subscribe([sky = eng::Ref<Sky>(sky)] {
    if (sky) sky->ShowStars();
  });

  auto* uiManager = game->AddComponent<UIManager>();
  uiManager->scorePopUpTemplate = ScorePopUpTemplate();
  uiManager->winRewardText = ui.winReward;
  uiManager->resources = ui.counters;
  uiManager->crystalsUI = ui.crystalCounter;
  uiManager->shopUI.assign(ui.shopPanels.begin(), ui.shopPanels.end());

  auto* level = game->AddComponent<LevelManager>();
  level->levelNames = t.look.levelNames;
  level->levelCounterDisplay = ui.levelLabel;
  level->levelCheckerTemplate =
      eng::Template("Level Checker", [](SceneObject& root) { root.AddComponent<ToLoadLevelChecker>(); });

  game->AddComponent<MoneyManager>()->moneyDisplay = ui.crystalAmount;
  game->AddComponent<SaveLoadManager>();
  game->AddComponent<ProgressManager>()->autoSaveCooldown = t.autosaveSeconds;
  WireRocketFlow(gm, uiManager, level);
  game->AddComponent<UIConfetti>()->confettiParticles = BuildConfetti(world);
  PlayMenuEntrances(gm, ui);

  // The buttons. The win menu's continue raises the level, then clears the planet's progress and
  // reloads; the game-over menu retries the planet.
  Bind(ui.continueButton->onClick, level, [](LevelManager& l) { l.NextLevel(); }, "Continue");
  Bind(ui.continueButton->onClick, uiManager, [](UIManager& u) { u.ProgressNextLevel(); }, "Continue");
  Bind(ui.retryButton->onClick, uiManager, [](UIManager& u) { u.Retry(); }, "Retry");
  eng::Ref<SceneObject> pausePanel(ui.pausePanel);
  Bind(ui.pauseButton->onClick, gm, [](GameManager& g) { g.Pause(); }, "Pause");
  Bind(ui.pauseButton->onClick, uiManager, [pausePanel](UIManager& u) { u.ToggleMenu(pausePanel.get()); }, "Pause");
  Bind(ui.resumeButton->onClick, gm, [](GameManager& g) { g.Continue(); }, "Continue");
  Bind(ui.resumeButton->onClick, uiManager, [pausePanel](UIManager& u) { u.ToggleMenu(pausePanel.get()); }, "Continue");
  if (ui.quitButton) Bind(ui.quitButton->onClick, gm, [](GameManager& g) { g.world().RequestQuit(); }, "Quit");
  // Esc and a phone's back key: continue when the pause menu is open, else pause during play.
  game->AddComponent<BackKey>()->buttons = {ui.resumeButton, ui.pauseButton};
  return game;
}

}  // namespace game
