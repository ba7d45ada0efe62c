#pragma once
// The game state of one play-through: shows the matching menu, starts play on the first tap
// outside the interface, freezes and resumes game time, and ends the level with a win or a game
// over, at once or after a delay in real time.
#include "core/execution_order.h"
#include "core/game_state.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class GameManager final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = order::kGameManager;
  static GameManager* instance;

  GameState gameState = GameState::Start;
  eng::Ref<eng::SceneObject> gameOverMenu;
  eng::Ref<eng::SceneObject> winMenu;
  eng::Ref<eng::SceneObject> startMenu;
  eng::Ref<eng::SceneObject> inGameMenu;
  eng::Event<> gameStartedEvent;
  eng::Event<> winEvent;
  eng::Event<> gameOverEvent;
  // Told at a game over once the game-over menu is up: the rocket assembly drops its modules.
  eng::Event<> launchFailedEvent;

  GameState CurrentGameState() const { return gameState; }

  void StartGame();
  // For interface buttons: time scale 0 and 1.
  void Pause();
  void Continue();
  void Win();
  void GameOver();
  // After `seconds` of real time; whichever end comes first holds.
  void DelayWin(float seconds);
  void DelayGameOver(float seconds);

  eng::Event<>& GetStartGameEvent() { return gameStartedEvent; }
  eng::Event<>& GetWinEvent() { return winEvent; }
  eng::Event<>& GetGameOverEvent() { return gameOverEvent; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool IsEnded() const { return gameState == GameState::Win || gameState == GameState::GameOver; }
  bool PointerOverInterface() const;
  void SetupMenus();
};

}  // namespace game
