#pragma once
// The resource types of the game. Stone is only a block material: nothing of it is carried,
// piled, saved or sold.

namespace game {

enum class ResourceType { Stone = 0, Coal = 1, Iron = 2, Battery = 3, Module = 4 };

}  // namespace game
