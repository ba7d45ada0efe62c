#pragma once
// The keys the stacking, skins and scoring kit keeps in the preference store, each written by its
// owner when the value changes. None of them is cleared by a full reset or the next level.
#include <string>

#include "core/save_keys.h"

namespace game::stacking_keys {

inline const keys::IntKey kCurrentSkin{"CurrentSkin", 0};  // SkinManager: selected skin index
inline const keys::IntKey kCoins{"Coins", 0};              // ScoreManager: coin balance
// SkinManager: skin unlocked, the prefix followed by the index, from 1; skin 0 is always unlocked
// and has no key.
inline const std::string kSkinKeyPrefix = "Skin";
inline keys::FlagKey SkinKey(int skinIndex) { return {kSkinKeyPrefix + std::to_string(skinIndex), false}; }

}  // namespace game::stacking_keys
