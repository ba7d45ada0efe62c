/*
 * Moves one play-through from Start to Play and on to Win or GameOver. Each transition sets the
 * state, fires its event and then lets SetupMenus derive the visible menu from that state, so
 * listeners see the new state but still the old menu. Starting play sets the time scale to 1, a
 * game over freezes it and a win leaves it as it is.
 */
#include "core/game_manager.h"

#include "core/instance.h"
#include "core/win_confetti.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace game {

GameManager* GameManager::instance = nullptr;

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
  // A newer manager may have claimed the instance already, so it is cleared only by its current
  // holder.
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  eng::log::Warning("Reload scripts! - Ctrl + R", eng::LogAudience::Developer);
  gameState = GameState::Start;
  SetupMenus();
}

void GameManager::Update() {
  if (gameState == GameState::Start && world().input().GetMouseButtonDown(0) && !PointerOverInterface()) StartGame();
}

// Without a UI system nothing counts as interface, so a click anywhere starts play.
bool GameManager::PointerOverInterface() const {
  const auto* ui = world().GetSystem<eng::UISystem>();
  if (!ui) return false;
  const eng::Input& input = world().input();
  // On a touch screen the tap is the first current finger; a mouse click has no touch.
  const int pointerId = input.touchSupported() && input.touchCount() > 0 ? input.GetTouch(0).fingerId : -1;
  return ui->IsPointerOverUI(pointerId);
}

void GameManager::StartGame() {
  if (gameState == GameState::Play) return;
  gameState = GameState::Play;
  // Pause may have left the scale at 0.
  world().SetTimeScale(1);
  gameStartedEvent.Invoke();
  SetupMenus();
}

void GameManager::Pause() { world().SetTimeScale(0); }

void GameManager::Continue() { world().SetTimeScale(1); }

void GameManager::Win() {
  if (IsEnded()) return;
  gameState = GameState::Win;
  winEvent.Invoke();
  SetupMenus();
  if (WinConfetti* confetti = Instance<WinConfetti>("the win plays without confetti")) confetti->PlayConfetti();
}

void GameManager::GameOver() {
  if (IsEnded()) return;
  gameState = GameState::GameOver;
  world().SetTimeScale(0);
  gameOverEvent.Invoke();
  SetupMenus();
  launchFailedEvent.Invoke();
}

void GameManager::DelayWin(float seconds) {
  // Win does nothing if the level has ended during the wait.
  AfterRealtime(seconds, [this] { Win(); });
}

void GameManager::DelayGameOver(float seconds) {
  AfterRealtime(seconds, [this] { GameOver(); });
}

void GameManager::SetupMenus() {
  for (auto* menu : {&startMenu, &inGameMenu, &winMenu, &gameOverMenu})
    if (*menu) (*menu)->SetActive(false);
  // These defaults serve the Start case; the other states replace both the menu and the name used
  // in the warning.
  eng::Ref<eng::SceneObject>* shown = &startMenu;
  const char* name = "startMenu";
  switch (gameState) {
    case GameState::Start: break;
    case GameState::Play: shown = &inGameMenu, name = "inGameMenu"; break;
    case GameState::Win: shown = &winMenu, name = "winMenu"; break;
    case GameState::GameOver: shown = &gameOverMenu, name = "gameOverMenu"; break;
  }
  if (*shown)
    (*shown)->SetActive(true);
  else
    eng::log::Warning(std::string("GameManager has no ") + name + "; no menu is shown");
}

}  // namespace game
