#pragma once

namespace game {

// The state of one play-through of a level; Win and GameOver are final until the scene reloads.
enum class GameState { Start = 0, Play = 1, Win = 2, GameOver = 3 };

}  // namespace game
