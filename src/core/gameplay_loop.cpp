#include "core/gameplay_loop.h"

#include "core/game_manager.h"
#include "engine/log.h"

namespace game {

GameplayLoop* GameplayLoop::instance = nullptr;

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

void GameplayLoop::ResourceCollecting() { gameplayState = GameplayState::Resource_Collecting; }

void GameplayLoop::Transition() { gameplayState = GameplayState::Transition; }

void GameplayLoop::RocketLaunch(Rocket* /*rocket*/) {
  gameplayState = GameplayState::Rocket_Launch;
  if (joystickController) joystickController->SetActive(false);
  if (rover) rover->SetActive(false);
  if (tapController) tapController->SetActive(true);
}

}  // namespace game
