/*
 * Switches the scene between its driving and launch set-ups. The start-of-play event from
 * GameManager leads to ResourceCollecting, while RocketLaunch takes the rocket from its caller.
 * Both record the phase before touching the scene, and a missing object or listener costs a
 * warning, not the rest of the switch.
 */
#include "core/gameplay_loop.h"

#include <string>

#include "core/game_manager.h"
#include "core/instance.h"
#include "engine/log.h"

namespace game {

GameplayLoop* GameplayLoop::instance = nullptr;

namespace {
void SelectCameraRig(eng::Event<int>& cameraRigEvent, int index) {
  if (cameraRigEvent.size() > 0)
    cameraRigEvent.Invoke(index);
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
  GameManager* game = Instance<GameManager>("play never enters resource collecting");
  if (!game) return;
  // The event belongs to GameManager and can outlive this component, so the handler holds a Ref
  // and tests it before the call.
  eng::Ref<GameplayLoop> self(this);
  game->GetStartGameEvent().Subscribe([self] {
    if (self) self->ResourceCollecting();
  });
}

void GameplayLoop::ResourceCollecting() {
  gameplayState = GameplayState::Resource_Collecting;
  SelectCameraRig(cameraRigEvent, 0);
}

void GameplayLoop::Transition() { gameplayState = GameplayState::Transition; }

void GameplayLoop::RocketLaunch(Launchable* rocket) {
  gameplayState = GameplayState::Rocket_Launch;
  SetShown(joystickController, false, "joystick");
  SetShown(rover, false, "rover");
  SetShown(tapController, true, "tap controller");
  if (showStarsEvent.size() > 0)
    showStarsEvent.Invoke();
  else
    eng::log::Warning("GameplayLoop has no sky; the stars stay hidden");
  // With a null rocket the rest of the switch to the launch view still happens.
  if (rocket) rocket->Launch();
  SelectCameraRig(cameraRigEvent, 1);
}

}  // namespace game
