/*
 * Holds the level arithmetic of an upgrade and the steps for showing and buying it. SetLevel is
 * the central point: it clamps the level and refreshes the cached price, which the button text,
 * CanBuyLevel and BuyLevel then read. BindUpgradeButtons brings each upgrade into that state
 * before tying it to its button, so it has to run before the buttons are used. Taps go back to the
 * shop by index, and the shop calls CanBuyLevel and then BuyLevel.
 */
#include "buildings/upgrade_options.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/instance.h"
#include "core/money_manager.h"
#include "engine/button.h"
#include "engine/log.h"

namespace game {

int UpgradeOptions::TopLevel() const {
  const int lastPrice = static_cast<int>(priceLevels.size()) - 1;
  const int lastValue = static_cast<int>(upgradeLevels.size()) - 1;
  // With maxLevel 5, 4 prices and 6 values this is min(5, 3, 5) = 3. An empty array contributes
  // -1, which the outer max lifts to 0.
  return std::max(0, std::min({maxLevel, lastPrice, lastValue}));
}

void UpgradeOptions::SetLevel(int newLevel) {
  level = std::clamp(newLevel, 0, TopLevel());
  // The price is a cached copy, so a level written directly, without SetLevel, would leave the old
  // price in force.
  price = PriceAt(level);
}

int UpgradeOptions::PriceAt(int atLevel) const {
  if (atLevel < 0 || atLevel >= static_cast<int>(priceLevels.size())) return 0;
  return priceLevels[static_cast<std::size_t>(atLevel)];
}

float UpgradeOptions::EffectAt(int atLevel, float fallback) const {
  if (atLevel < 0 || atLevel >= static_cast<int>(upgradeLevels.size())) return fallback;
  return upgradeLevels[static_cast<std::size_t>(atLevel)];
}

std::string UpgradeOptions::GainText() const {
  const float next = EffectAt(level + 1, 0);
  // Written as a negated test so that NaN values end here too.
  const float current = EffectAt(level, 0);
  // A value of 0 would divide by zero; values below it are no speed at all.
  if (!(next > 0 && current > 0)) return "+0%";
  // Dividing the larger by the smaller makes rising and falling values both read as gains: 2 to
  // 2.5 and 2 to 1.6 each give 1.25, shown as "+25%".
  const float ratio = next > current ? next / current : current / next;
  // The default rounding mode rounds ties to the even integer.
  const float percent = std::nearbyint((ratio - 1.0f) * 100.0f);
  constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
  // Converting a float too large for the integer type is undefined, so a huge or infinite
  // percentage is shown as 2147483647 instead.
  const long long shown = percent < kLargest ? static_cast<long long>(percent) : std::numeric_limits<int>::max();
  std::string text = "+";
  text += std::to_string(shown);
  text += '%';
  return text;
}

void UpgradeOptions::RefreshUI() {
  ShopButtonSetup* setup = shopButtonSetup.get();
  if (!setup) return;
  if (AtTop()) {
    setup->SetGiveText("MAX");
    setup->SetGetText("MAX");
    return;
  }
  setup->SetGiveText(std::to_string(price));
  setup->SetGetText(GainText());
}

void BindUpgradeButtons(eng::SceneObject* holder, std::vector<UpgradeOptions>& upgrades, const std::string& shopName,
                        const std::function<void(int)>& interact) {
  if (!holder) return;
  const int count = static_cast<int>(upgrades.size());
  if (holder->childCount() < count)
    eng::log::Warning("the panel of " + shopName + " has " + std::to_string(holder->childCount()) + " buttons for " +
                          std::to_string(count) + " upgrades; the rest are not shown",
                      eng::LogAudience::Developer);
  for (int i = 0; i < count; ++i) {
    UpgradeOptions& u = upgrades[static_cast<std::size_t>(i)];
    if (u.TopLevel() < u.maxLevel)
      eng::log::WarningOnce(
          &u, "upgrade \"" + u.upgradeName + "\" of " + shopName + " has " + std::to_string(u.priceLevels.size()) +
                  " prices and " + std::to_string(u.upgradeLevels.size()) + " values for " +
                  std::to_string(u.maxLevel) + " levels; it stops at level " + std::to_string(u.TopLevel()));
    // Setting the level to itself looks idle but clamps it and fills in the price: level 4 with a
    // top level of 3 becomes 3.
    u.SetLevel(u.level);
    eng::SceneObject* button = holder->GetChild(i);
    u.uiReference = button;
    u.shopButtonSetup = button ? button->GetComponent<ShopButtonSetup>() : nullptr;
    u.RefreshUI();
    if (!button) continue;
    auto* click = button->GetComponent<eng::Button>();
    if (!click) {
      eng::log::Warning("upgrade " + std::to_string(i) + " of " + shopName + " has no button to tap",
                        eng::LogAudience::Developer);
      continue;
    }
    click->onClick.Clear();
    // The listener stores its own copies of the callback and the index, since the references
    // passed in here end with this call.
    click->onClick.Subscribe([interact, i] { interact(i); });
  }
}

bool CanBuyLevel(const UpgradeOptions& upgrade) {
  MoneyManager* wallet = Instance<MoneyManager>("no upgrade can be bought");
  // The top level can have a price entry of its own, so the money test alone would not stop a
  // purchase there.
  return wallet && wallet->HasMoney(upgrade.price) && !upgrade.AtTop();
}

void BuyLevel(UpgradeOptions& upgrade) {
  // A negative price from the scene would pay out; it is taken as it stands, without overflow.
  const std::int64_t cost = -static_cast<std::int64_t>(upgrade.price);
  // Negating a price of -2147483648 gives 2147483648, one more than int holds; the clamp brings it
  // to 2147483647.
  if (MoneyManager* wallet = Instance<MoneyManager>("no upgrade can be bought"))
    wallet->ChangeMoney(static_cast<int>(
        std::clamp<std::int64_t>(cost, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
  // Follows the payment because SetLevel replaces the price with that of the level after.
  upgrade.SetLevel(upgrade.level + 1);
  upgrade.RefreshUI();
}

}  // namespace game
