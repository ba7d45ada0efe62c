#pragma once
// The six buildings of the planet. Two index spaces follow from it:
//   main building index: 0 launch pad, 1 battery generator, 2 module generator;
//   shop index: 0 resource shop, 1 upgrade shop, 2 alien shop (also the shop panel's index).
#include <cstdint>

namespace game {

enum class BuildingType : std::int32_t {
  Launch_Pad = 0,
  Battery_Generator = 1,
  Module_Generator = 2,
  Resource_Shop = 3,
  Upgrades_Shop = 4,
  Alien_Shop = 5,
};

// True for the three shops.
constexpr bool IsShop(BuildingType type) {
  return type == BuildingType::Resource_Shop || type == BuildingType::Upgrades_Shop || type == BuildingType::Alien_Shop;
}

// The main building index or the shop index of `type`; -1 outside the enumeration.
constexpr int BuildingIndex(BuildingType type) {
  const int value = static_cast<int>(type);
  if (value < 0 || value > 5) return -1;
  return value % 3;
}

}  // namespace game
