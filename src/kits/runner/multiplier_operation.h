#pragma once
// What one side of a gate does to the crowd.
namespace game {

enum class MultiplierOperation { Add = 0, Multiply = 1, Divide = 2 };

}  // namespace game
