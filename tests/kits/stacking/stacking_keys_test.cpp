#include <gtest/gtest.h>

#include <string>

#include "kits/stacking/stacking_keys.h"

using namespace game;

// The stored texts are the saved game's format: a renamed key loses the player's coins and skins.
TEST(StackingKeysTest, KeyTextsAndDefaults) {
  EXPECT_EQ(stacking_keys::kCurrentSkin.name, "CurrentSkin");
  EXPECT_EQ(stacking_keys::kCurrentSkin.defaultValue, 0);
  EXPECT_EQ(stacking_keys::kCoins.name, "Coins");
  EXPECT_EQ(stacking_keys::kCoins.defaultValue, 0);
  EXPECT_EQ(stacking_keys::SkinKey(1).name, "Skin1");
  EXPECT_EQ(stacking_keys::SkinKey(12).name, "Skin12");
  EXPECT_FALSE(stacking_keys::SkinKey(3).defaultValue);
}
