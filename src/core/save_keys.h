#pragma once
// Every key the game keeps in the preference store, with its kind and the default a reader uses
// when the key is absent. All keys are case-sensitive. A flag is stored as the integer 1 or 0.
// The level kits keep their own keys in their folders (kits/stacking/stacking_keys.h).
//
// Two kinds of writes exist: the keys of the first group are written only inside
// ProgressManager::Save (one transaction); every other key is written by its owner at the moment
// the value changes.
//
// Deleted: every "Mine " key and "MineSaved" on the move to the next level and on the full reset,
// "MiningDifficulty" on the full reset. Nothing else is ever deleted.
#include <string>
#include <string_view>

#include "core/resource_type.h"

namespace game::keys {

struct IntKey {
  std::string name;
  int defaultValue;
};
struct FlagKey {
  std::string name;
  bool defaultValue;
};
struct StringKey {
  std::string name;
  std::string defaultValue;
};
// Only whether the key exists counts.
struct PresenceKey {
  std::string name;
};

// ---- Saved together by ProgressManager::Save, read by its load.

inline const IntKey kTutorialStage{"TutorialStage", 0};  // TutorialManager: stage reached, 0..stage count
inline const IntKey kCoal{"Coal", 0};                    // Inventory: coal items on the rover
inline const IntKey kIron{"Iron", 0};                    // Inventory: iron items on the rover
inline const IntKey kBattery{"Battery", 0};              // Inventory: battery items on the rover
inline const IntKey kModule{"Module", 0};                // Inventory: items in the rover's module pile
inline const FlagKey kResourceShop{"ResourceShop", false};  // BuildingManager: resource shop built
inline const FlagKey kUpgradeShop{"UpgradeShop", false};    // BuildingManager: upgrade shop built
inline const FlagKey kAlienShop{"AlienShop", false};        // BuildingManager: alien shop built
inline const PresenceKey kMineSaved{"MineSaved"};           // MineData: a saved mine exists
// MiningDifficultyManager: difficulty level, not reduced modulo its table; also written when raised.
inline const IntKey kMiningDifficulty{"MiningDifficulty", 0};
// RocketBuilding: modules on the rocket, not counting its base; also written after a failed launch.
inline const IntKey kRocketModules{"RocketModules", 0};

// Stock: items in a generator's input or output pile. The parent object's name must be unique
// among saved piles.
inline IntKey PileKey(std::string_view parentName, ResourceType type) {
  return {std::string(parentName) + " " + ResourceTypeName(type), 0};
}
// UpgradeShop: level of an upgrade option ("Drill", "Movement"); also written when the developer
// controls reset the upgrades.
inline IntKey UpgradeOptionKey(std::string_view upgradeName) { return {"Upgrade " + std::string(upgradeName), 0}; }
// AlienShop: level of an alien option.
inline IntKey AlienOptionKey(std::string_view upgradeName) { return {"Alien " + std::string(upgradeName), 0}; }
// MineData: JSON layout of mine holder `holderIndex` ({"Items":[...]}).
inline StringKey MineKey(int holderIndex) { return {"Mine " + std::to_string(holderIndex), ""}; }
// MineData, at load: a holder's layout text that did not read whole ("Mine 0.damaged"), kept
// because the next save replaces "Mine 0". Never read by the game, never deleted.
inline StringKey MineDamagedKey(int holderIndex) { return {MineKey(holderIndex).name + ".damaged", ""}; }

// ---- Written by their owner when the value changes.

// MoneyManager: every change of money, always in one transaction with a save of all progress.
inline const IntKey kMoney{"Money", 0};
inline const IntKey kLevel{"Level", 0};                // LevelManager: current level index, 0-based
inline const IntKey kReachedLevel{"ReachedLevel", 0};  // LevelManager: highest level index reached
inline const IntKey kUpgrade1{"Upgrade1", 1};          // UpgradesManager: revenue level
inline const IntKey kUpgrade2{"Upgrade2", 1};          // UpgradesManager: level of the second upgrade
// UpgradesManager: local date and time as "YYYY-MM-DD HH:MM:SS", written on quit, when the offline
// earnings are paid and when their pop-up is closed.
inline const StringKey kLastLogIn{"LastLogIn", ""};
inline const FlagKey kSFXAllowed{"SFXAllowed", true};          // SFXController: sound effects on
inline const FlagKey kHapticsAllowed{"HapticsAllowed", true};  // VibrationController: haptics on

}  // namespace game::keys
