/*
 * Runs two purchasable tracks and pays for time away. Start loads each level and derives its
 * price, label and blocker before paying the absence, because the payment multiplies by the
 * revenue level. A purchase goes through BuyTrack, which changes the level and the wallet; the
 * refresh methods then recompute the cached price that the next purchase is charged. Prices follow
 * from the levels, so this class stores just the levels and the last log-in time. A missing
 * wallet, store or button skips the steps that need it.
 */
#include "buildings/upgrades_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include "core/instance.h"
#include "core/money_manager.h"
#include "core/save_load_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

namespace {

constexpr std::int64_t kMaxOfflineHours = 50;
constexpr float kPressUp = 1.1f;
constexpr float kPressDown = 0.85f;
constexpr float kPressSeconds = 0.1f;

// Products and sums are formed in 64 bits and clamped here, so a huge level or price sticks at the
// int limit instead of wrapping negative.
int Saturate(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The blocker is also up when there is no wallet, matching BuyTrack, which refuses the purchase
// then.
void ShowBlocker(const eng::Ref<eng::Image>& blocker, int price) {
  if (!blocker) return;
  MoneyManager* wallet = Instance<MoneyManager>("the earnings upgrades cannot be bought");
  blocker->gameObject()->SetActive(!wallet || !wallet->HasMoney(price));
}

}  // namespace

// Level 1 costs the start price; with start 10 and increase 5, level 3 gives 10 + 5 x 2 = 20. The
// operands are widened first, since an int product could overflow before the clamp.
int UpgradesManager::PriceAtLevel(int start, int increase, int level) {
  return Saturate(std::int64_t{start} + std::int64_t{increase} * (std::int64_t{level} - 1));
}

int UpgradesManager::LoadLevel(const std::string& key, int defaultLevel) const {
  SaveLoadManager* store = Instance<SaveLoadManager>("the earnings upgrades are neither loaded nor stored");
  // Levels start at 1; a stored value below would make the price fall below the first one.
  return store ? std::max(1, store->LoadInt(key, defaultLevel)) : defaultLevel;
}

void UpgradesManager::Start() {
  revenueLevel = LoadLevel(upgradeKey1, keys::kUpgrade1.defaultValue);
  RefreshUpgradeUI1();
  upgradeLevel = LoadLevel(upgradeKey2, keys::kUpgrade2.defaultValue);
  RefreshUpgradeUI2();
  AwardOfflineEarnings();
  // Both buttons rest at the x scale of the first one, read here before a press effect can change
  // it.
  if (upgradeButton1) startScale = upgradeButton1->gameObject()->localScale().x;
}

void UpgradesManager::OnApplicationQuit() { StoreLogIn(); }

void UpgradesManager::RefreshUpgradeUI1() {
  revenuePrice = PriceAtLevel(startRevenuePrice, revenuePriceIncrease, revenueLevel);
  if (priceDisplay1) priceDisplay1->text = std::to_string(revenuePrice);
  if (currentUpgradeInfo1)
    currentUpgradeInfo1->text = std::to_string(Saturate(std::int64_t{revenueLevel} * revenueStep)) + "$ /hr";
  ShowBlocker(upgradeBlocker1, revenuePrice);
}

void UpgradesManager::RefreshUpgradeUI2() {
  upgradePrice = PriceAtLevel(startUpgradePrice, upgradePriceIncrease, upgradeLevel);
  if (priceDisplay2) priceDisplay2->text = std::to_string(upgradePrice);
  if (currentUpgradeInfo2)
    currentUpgradeInfo2->text = "Level " + std::to_string(Saturate(std::int64_t{upgradeLevel} * upgradeStep));
  ShowBlocker(upgradeBlocker2, upgradePrice);
}

namespace {

// One purchase of a track: the level and the payment are stored together.
bool BuyTrack(eng::World& world, int& level, int price, const std::string& key) {
  MoneyManager* wallet = Instance<MoneyManager>("the earnings upgrades cannot be bought");
  SaveLoadManager* store = Instance<SaveLoadManager>("the earnings upgrades are neither loaded nor stored");
  if (!wallet || !wallet->HasMoney(price)) return false;
  // The level is a reference to the manager's own field, so the new value is in place when the
  // caller refreshes. Without preferences the same steps run, but not as one transaction.
  const auto buy = [&] {
    level = Saturate(std::int64_t{level} + 1);
    wallet->ChangeMoney(Saturate(-std::int64_t{price}));
    if (store) store->Save(key, level);
  };
  if (eng::PrefStore* prefs = world.prefs())
    prefs->Transaction(buy);
  else
    buy();
  return true;
}

}  // namespace

void UpgradesManager::Upgrade1() {
  if (!BuyTrack(world(), revenueLevel, revenuePrice, upgradeKey1)) return;
  // Paying for one track shrinks the wallet both share, so the other track's blocker must be
  // checked again too.
  RefreshUpgradeUI1();
  RefreshUpgradeUI2();
  PressEffect(upgradeButton1.get());
}

void UpgradesManager::Upgrade2() {
  if (!BuyTrack(world(), upgradeLevel, upgradePrice, upgradeKey2)) return;
  RefreshUpgradeUI1();
  RefreshUpgradeUI2();
  PressEffect(upgradeButton2.get());
}

// Three tweens of 0.1 s are chained through OnComplete: a rest scale of 1 goes to 1.1, then 0.85,
// then back to 1. The targets come from startScale, not the current scale, so repeated presses do
// not build on a half-finished one. The callbacks hold a Ref and test it, as the button can be
// destroyed between steps.
void UpgradesManager::PressEffect(eng::RectTransform* button) {
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!button || !tweens) return;
  const eng::Ref<eng::SceneObject> target = button->gameObject();
  const float rest = startScale;
  const eng::Ease in = upgradeButtonEffectEaseIn, out = upgradeButtonEffectEaseOut;
  tweens->Scale(target.get(), rest * kPressUp, kPressSeconds)
      .SetEase(in)
      .SetRealtime()
      .OnComplete([tweens, target, rest, out] {
        if (!target) return;
        tweens->Scale(target.get(), rest * kPressDown, kPressSeconds)
            .SetEase(out)
            .SetRealtime()
            .OnComplete([tweens, target, rest, out] {
              if (target) tweens->Scale(target.get(), rest, kPressSeconds).SetEase(out).SetRealtime();
            });
      });
}

void UpgradesManager::StoreLogIn() {
  if (SaveLoadManager* store = Instance<SaveLoadManager>("the earnings upgrades are neither loaded nor stored"))
    store->Save(lastLogInKey, eng::FormatLocalTime(world().clock().Now()));
}

void UpgradesManager::TakeReward() {
  StoreLogIn();
  if (offlineEarningsPopUpMenu) offlineEarningsPopUpMenu->SetActive(false);
}

void UpgradesManager::AwardOfflineEarnings() {
  const auto hidePopUp = [this] {
    if (offlineEarningsPopUpMenu) offlineEarningsPopUpMenu->SetActive(false);
  };
  SaveLoadManager* store = Instance<SaveLoadManager>("the earnings upgrades are neither loaded nor stored");
  MoneyManager* wallet = Instance<MoneyManager>("no offline earnings are paid");
  // A missing store gives an empty string, treated like no stored time: nothing is paid and the
  // pop-up is hidden.
  const std::string stored = store ? store->LoadString(lastLogInKey, keys::kLastLogIn.defaultValue) : std::string();
  if (stored.empty() || !wallet) {
    hidePopUp();
    return;
  }
  const std::optional<eng::TimePoint> last = eng::ParseLocalTime(stored);
  if (!last) {
    eng::log::Warning("the stored last log-in \"" + stored + "\" is not a date and time; no offline earnings are paid");
    hidePopUp();
    return;
  }
  const eng::TimePoint now = world().clock().Now();
  // A time later than now (a clock moved back) is no absence.
  if (now - *last <= std::chrono::hours(1)) return;
  // The cast drops the unfinished hour: 3 h 50 min at revenue level 4 and step 1 pays 3 x 4 x 1 =
  // 12. After 60 hours the factor is 50, while the log line still reports 60.
  const std::int64_t hours = std::chrono::duration_cast<std::chrono::hours>(now - *last).count();
  const int earned =
      Saturate(std::min(hours, kMaxOfflineHours) * std::int64_t{revenueLevel} * std::int64_t{revenueStep});
  eng::log::Info("Offline earnings: " + std::to_string(earned) + " (you were away for " + std::to_string(hours) +
                 " hours)");
  // The award and the time it was paid go to the store together: the next scene start, or a
  // restart after a kill, pays only what was earned since.
  const auto award = [&] {
    wallet->ChangeMoney(earned);
    StoreLogIn();
  };
  if (eng::PrefStore* prefs = world().prefs())
    prefs->Transaction(award);
  else
    award();
  if (offlineEarningsPopUpMenu) offlineEarningsPopUpMenu->SetActive(true);
  if (offlineEarningsDisplay)
    offlineEarningsDisplay->text =
        "You earned\n<color=yellow>" + std::to_string(earned) + "$</color>\nwhile you were\noffline";
}

}  // namespace game
