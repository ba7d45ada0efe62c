#include "core/gameplay_loop.h"

#include <string>

#include "core/game_manager.h"
#include "engine/log.h"
#include "player/camera_controller.h"
#include "player/sky.h"

namespace game {

GameplayLoop* GameplayLoop::instance = nullptr;

namespace {
void SelectCameraRig(int index) {
  if (CameraController::instance)
    CameraController::instance->SetTargetOffset(index);
  else
    eng::log::Warning("no CameraController in the scene; the camera keeps its view");
}

void SetShown(const eng::Ref<eng::SceneObject>& object, bool on, const char* what) {
  if (object)
    object->SetActive(on);
  else
    eng::log::Warning(std::string("GameplayLoop has no ") + what + "; it is not " + (on ? "shown" : "hidden") +
                      " at the launch");
}
}  // namespace

void GameplayLoop::Awake() { instance = this; }

void GameplayLoop::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameplayLoop::Start() {
  if (!GameManager::instance) {
    eng::log::Warning("no GameManager in the scene; play never enters resource collecting");
    return;
  }
  eng::Ref<GameplayLoop> self(this);
  GameManager::instance->GetStartGameEvent().Subscribe([self] {
    if (self) self->ResourceCollecting();
  });
}

void GameplayLoop::ResourceCollecting() {
  gameplayState = GameplayState::Resource_Collecting;
  SelectCameraRig(0);
}

void GameplayLoop::Transition() { gameplayState = GameplayState::Transition; }

void GameplayLoop::RocketLaunch(Rocket* /*rocket*/) {
  gameplayState = GameplayState::Rocket_Launch;
  SetShown(joystickController, false, "joystick");
  SetShown(rover, false, "rover");
  SetShown(tapController, true, "tap controller");
  if (sky)
    sky->ShowStars();
  else
    eng::log::Warning("GameplayLoop has no sky; the stars stay hidden");
  SelectCameraRig(1);
}

}  // namespace game
