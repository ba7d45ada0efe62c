/*
 * Pins the stored text and default of the save keys in one table, which a loop compares row by
 * row; text defaults are checked separately at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/save_keys.h"

using namespace game;

// The stored text of every key is the saved game's format: a renamed key loses the player's
// progress, so each is pinned here with its default.
TEST(SaveKeysTest, KeyTextsAndDefaults) {
  // name and defaultValue are taken from the keys under test, while expected and expectedDefault
  // are written out by hand.
  struct Case {
    std::string name;
    std::string expected;
    int defaultValue;
    int expectedDefault;
  };
  // Rows with two literal zeros check the text alone. Composed keys show their joining rule:
  // PileKey("ModuleGenerator", ResourceType::Battery) puts one space between its two parts, and
  // MineKey(12) gives "Mine 12". A default of 1 marks keys that read as 1 while nothing is stored.
  const Case cases[] = {
      {keys::kTutorialStage.name, "TutorialStage", keys::kTutorialStage.defaultValue, 0},
      {keys::kCoal.name, "Coal", keys::kCoal.defaultValue, 0},
      {keys::kIron.name, "Iron", keys::kIron.defaultValue, 0},
      {keys::kBattery.name, "Battery", keys::kBattery.defaultValue, 0},
      {keys::kModule.name, "Module", keys::kModule.defaultValue, 0},
      {keys::PileKey("ModuleGenerator", ResourceType::Battery).name, "ModuleGenerator Battery", 0, 0},
      {keys::kResourceShop.name, "ResourceShop", keys::kResourceShop.defaultValue, 0},
      {keys::kUpgradeShop.name, "UpgradeShop", keys::kUpgradeShop.defaultValue, 0},
      {keys::kAlienShop.name, "AlienShop", keys::kAlienShop.defaultValue, 0},
      {keys::UpgradeOptionKey("Drill").name, "Upgrade Drill", keys::UpgradeOptionKey("Drill").defaultValue, 0},
      {keys::AlienOptionKey("Speed").name, "Alien Speed", keys::AlienOptionKey("Speed").defaultValue, 0},
      {keys::MineKey(12).name, "Mine 12", 0, 0},
      {keys::kMineSaved.name, "MineSaved", 0, 0},
      {keys::kMiningDifficulty.name, "MiningDifficulty", keys::kMiningDifficulty.defaultValue, 0},
      {keys::kRocketModules.name, "RocketModules", keys::kRocketModules.defaultValue, 0},
      {keys::kMoney.name, "Money", keys::kMoney.defaultValue, 0},
      {keys::kLevel.name, "Level", keys::kLevel.defaultValue, 0},
      {keys::kReachedLevel.name, "ReachedLevel", keys::kReachedLevel.defaultValue, 0},
      {keys::kUpgrade1.name, "Upgrade1", keys::kUpgrade1.defaultValue, 1},
      {keys::kUpgrade2.name, "Upgrade2", keys::kUpgrade2.defaultValue, 1},
      {keys::kLastLogIn.name, "LastLogIn", 0, 0},
      {keys::kSFXAllowed.name, "SFXAllowed", keys::kSFXAllowed.defaultValue, 1},
      {keys::kHapticsAllowed.name, "HapticsAllowed", keys::kHapticsAllowed.defaultValue, 1},
  };
  // EXPECT keeps the loop going, so one run reports every wrong row; the streamed text names the
  // key when a default differs.
  for (const Case& c : cases) {
    EXPECT_EQ(c.name, c.expected);
    EXPECT_EQ(c.defaultValue, c.expectedDefault) << c.expected;
  }
  // These defaults are text, which the table's int columns cannot hold.
  EXPECT_EQ(keys::MineKey(0).defaultValue, "");
  EXPECT_EQ(keys::kLastLogIn.defaultValue, "");
}
