#pragma once
// A purchasable upgrade of the upgrade and alien shops: levels from 0 up, a price per level and an
// effect value per level, shown on one shop button.
//
// priceLevels[L] is the price of going from level L to L + 1 and upgradeLevels[L] the effect value
// at level L; both are meant to hold maxLevel + 1 entries. Where they hold fewer, the last index
// they both cover is the top level (TopLevel), so no lookup ever leaves an array.
#include <functional>
#include <string>
#include <vector>

#include "buildings/shop_button_setup.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

struct UpgradeOptions {
  std::string upgradeName;                    // "Movement", "Drill"; forms the save key
  eng::Ref<eng::SceneObject> uiReference;     // the button; filled in by the shop
  eng::Ref<ShopButtonSetup> shopButtonSetup;  // that button's texts; filled in by the shop
  int level = 0;                              // 0 .. maxLevel
  int maxLevel = 0;
  int price = 0;  // price of the next level: priceLevels[level]
  std::vector<int> priceLevels;
  std::vector<float> upgradeLevels;

  // The highest level there is: maxLevel, or less when the arrays stop earlier; never below 0.
  int TopLevel() const;
  bool AtTop() const { return level >= TopLevel(); }
  // Sets the level, clamped to 0 .. TopLevel, and the price of the next level.
  void SetLevel(int newLevel);
  // The price of going up from `atLevel`; 0 where priceLevels has no entry.
  int PriceAt(int atLevel) const;
  // The effect value at `atLevel`; `fallback` where upgradeLevels has no entry.
  float EffectAt(int atLevel, float fallback) const;
  // The gain of the next level as "+N%": the larger of the two values over the smaller, less 1,
  // in percent, rounded to the nearest with ties to even. An effect value of 0 or below gives "+0%".
  std::string GainText() const;
  // Writes the button: "MAX" on both texts at the top level, else the price and the gain.
  void RefreshUI();
};

// Points button i of `holder` at upgrade i: its uiReference and shopButtonSetup, its price, its
// texts, and one click listener that calls `interact(i)` (earlier listeners are removed, so
// rebuilding never stacks them). A missing button or click component is reported by `shopName`.
void BindUpgradeButtons(eng::SceneObject* holder, std::vector<UpgradeOptions>& upgrades, const std::string& shopName,
                        const std::function<void(int)>& interact);

// Whether the wallet can pay the next level and the upgrade is below its top level.
bool CanBuyLevel(const UpgradeOptions& upgrade);
// Takes the price of the next level from the wallet, moves the upgrade one level up and writes its
// button. Only after CanBuyLevel said yes.
void BuyLevel(UpgradeOptions& upgrade);

}  // namespace game
