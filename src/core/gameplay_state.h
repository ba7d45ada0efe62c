#pragma once

namespace game {

// The phase of play. No flow of the game enters Transition.
enum class GameplayState { Not_Started = 0, Resource_Collecting = 1, Transition = 2, Rocket_Launch = 3 };

}  // namespace game
