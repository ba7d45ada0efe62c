#pragma once
// The resources of the game. Stone is only a block material: nothing of it is carried, piled,
// saved or sold.
#include <cstdint>

namespace game {

enum class ResourceType : std::int32_t { Stone = 0, Coal = 1, Iron = 2, Battery = 3, Module = 4 };

// The name as it appears in saved keys ("Coal"); "Unknown" for a value outside the enumeration.
constexpr const char* ResourceTypeName(ResourceType type) {
  switch (type) {
    case ResourceType::Stone: return "Stone";
    case ResourceType::Coal: return "Coal";
    case ResourceType::Iron: return "Iron";
    case ResourceType::Battery: return "Battery";
    case ResourceType::Module: return "Module";
  }
  return "Unknown";
}

}  // namespace game
