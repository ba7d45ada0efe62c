#pragma once
// A small scene with the game-flow managers, the four menus under a canvas, a level label, a
// money label, the rover, joystick and tap controller, one confetti particle system and the
// level checker template. Managers are created in the reverse of their start-up order, so only
// the execution order can make them start right.
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/gameplay_loop.h"
#include "core/level_manager.h"
#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "core/save_load_manager.h"
#include "core/to_load_level_checker.h"
#include "kits/ui_fx/ui_confetti.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render_data.h"
#include "engine/ui.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace flowtest {

// A button of 100 x 100 canvas units in the top right corner of the 540 x 960 screen.
inline constexpr eng::vec2 kOnButton{480, 900};
inline constexpr eng::vec2 kOffInterface{270, 300};

struct FlowScene {
  std::vector<std::string> levelNames{"Mercury", "Venus", "Earth"};
  bool withLevelChecker = true;
  // Run at the start and at the end of the builder, for the objects of one test.
  std::function<void(eng::World&)> first;
  std::function<void(eng::World&)> extra;

  void Build(eng::World& world) const {
    if (first) first(world);
    eng::SceneObject* managers = world.CreateObject("Managers");
    managers->AddComponent<game::ProgressManager>();
    managers->AddComponent<game::GameplayLoop>();
    auto* gm = managers->AddComponent<game::GameManager>();
    auto* money = managers->AddComponent<game::MoneyManager>();
    auto* level = managers->AddComponent<game::LevelManager>();
    managers->AddComponent<game::SaveLoadManager>();
    auto* ui = managers->AddComponent<game::UIManager>();
    auto* confetti = managers->AddComponent<game::UIConfetti>();

    eng::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::RectTransform>();
    auto menu = [&](const char* name) {
      eng::SceneObject* m = world.CreateObject(name, canvas);
      auto* rect = m->AddComponent<eng::RectTransform>();
      rect->anchorMin = eng::vec2(0);
      rect->anchorMax = eng::vec2(1);
      rect->sizeDelta = eng::vec2(0);
      return m;
    };
    gm->startMenu = menu("StartMenu");
    gm->inGameMenu = menu("InGameMenu");
    gm->winMenu = menu("WinMenu");
    gm->gameOverMenu = menu("GameOverMenu");

    eng::SceneObject* settings = world.CreateObject("SettingsButton", gm->startMenu.get());
    auto* rect = settings->AddComponent<eng::RectTransform>();
    rect->anchorMin = rect->anchorMax = eng::vec2(1);
    rect->pivot = eng::vec2(1);
    rect->sizeDelta = eng::vec2(100);
    settings->AddComponent<eng::Image>();
    settings->AddComponent<eng::Button>();

    eng::SceneObject* levelLabel = world.CreateObject("LevelLabel", gm->inGameMenu.get());
    level->levelCounterDisplay = levelLabel->AddComponent<eng::Text>();
    level->levelNames = levelNames;
    if (withLevelChecker)
      level->levelCheckerTemplate =
          eng::Template("LevelChecker", [](eng::SceneObject& root) { root.AddComponent<game::ToLoadLevelChecker>(); });
    eng::SceneObject* moneyLabel = world.CreateObject("MoneyLabel", gm->inGameMenu.get());
    money->moneyDisplay = moneyLabel->AddComponent<eng::Text>();

    auto* loop = managers->GetComponent<game::GameplayLoop>();
    loop->rover = world.CreateObject("Rover");
    loop->rover->tag = "Player";
    loop->joystickController = world.CreateObject("Joystick", canvas);
    loop->tapController = world.CreateObject("TapController", canvas);
    loop->tapController->SetActive(false);

    eng::SceneObject* particles = world.CreateObject("Confetti", canvas);
    confetti->confettiParticles.push_back(particles->AddComponent<eng::ParticleSystem>());

    ui->winRewardText = world.CreateObject("WinReward", gm->winMenu.get())->AddComponent<eng::Text>();
    if (extra) extra(world);
  }
};

class FlowTest : public ::testing::Test {
 protected:
  FlowTest() {
    world.SetPrefs(&store);
    world.AddSystem<eng::UISystem>(world);
  }

  // Adds the scene (and `more` copies of it as further build indexes), loads it and runs its
  // first frame.
  void Begin(int scenes = 1) {
    for (int i = 0; i < scenes; ++i)
      world.AddScene({"Planet" + std::to_string(i), [this](eng::World& w) { scene.Build(w); }});
    world.LoadSceneNow(0);
    world.Frame(kDt);
  }

  void Tap(eng::vec2 where) {
    world.input().PointerDown(where);
    world.Frame(kDt);
    world.input().PointerUp(where);
    world.Frame(kDt);
  }

  // Frames of kDt until `seconds` of real time have passed.
  void RunSeconds(double seconds) { world.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }

  static game::GameManager& gm() { return *game::GameManager::instance; }

  static constexpr float kDt = 0.02f;
  eng::LogCapture log;
  eng::MemoryPrefStore store;
  FlowScene scene;
  eng::World world;
};

}  // namespace flowtest
