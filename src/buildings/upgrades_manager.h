#pragma once
// The earnings upgrades and the offline earnings, on the start menu. The player buys levels of two
// tracks: the earnings track sets the money earned per hour while the game is closed, the second
// track only shows its level. Each track's button is greyed out by its blocker while the wallet
// cannot pay (refreshed at start-up and after a purchase). Both levels are stored at each purchase.
//
// On its first frame it pays what was earned while the player was away: whole hours beyond the
// first, at most 50, times the revenue per hour, with a pop-up saying how much. The time of the
// last award or quit is stored under lastLogInKey as local time "YYYY-MM-DD HH:MM:SS", read from
// the world's clock; the award and the new time are stored together, so one absence pays once.
//
// The scene binds Upgrade1, Upgrade2 to the two buttons and TakeReward to the pop-up's button.
#include <string>

#include "core/save_keys.h"
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui.h"

namespace game {

class UpgradesManager final : public eng::Component {
 public:
  // Earnings track.
  eng::Ref<eng::RectTransform> upgradeButton1;  // scaled by the press effect
  eng::Ref<eng::Image> upgradeBlocker1;         // shown while the wallet cannot pay
  eng::Ref<eng::Text> priceDisplay1;
  eng::Ref<eng::Text> currentUpgradeInfo1;  // earnings per hour, "3$ /hr"
  int revenueLevel = 1;
  std::string upgradeKey1 = keys::kUpgrade1.name;
  int revenueStep = 1;           // money per hour per level
  int revenuePrice = 10;         // price of the next level
  int startRevenuePrice = 10;    // price at level 1
  int revenuePriceIncrease = 5;  // price rise per level

  // Second track.
  eng::Ref<eng::RectTransform> upgradeButton2;
  eng::Ref<eng::Image> upgradeBlocker2;
  eng::Ref<eng::Text> priceDisplay2;
  eng::Ref<eng::Text> currentUpgradeInfo2;  // "Level 3"
  int upgradeLevel = 1;
  std::string upgradeKey2 = keys::kUpgrade2.name;
  int upgradeStep = 1;  // multiplies the shown level
  int upgradePrice = 10;
  int startUpgradePrice = 10;
  int upgradePriceIncrease = 2;

  // Offline earnings and effects.
  eng::Ref<eng::SceneObject> offlineEarningsPopUpMenu;
  eng::Ref<eng::Text> offlineEarningsDisplay;
  std::string lastLogInKey = keys::kLastLogIn.name;
  eng::Ease upgradeButtonEffectEaseIn = eng::Ease::OutQuad;   // scene setting
  eng::Ease upgradeButtonEffectEaseOut = eng::Ease::OutQuad;  // scene setting
  float startScale = 1;  // the buttons' resting scale, from upgradeButton1 at start-up

  // Both tracks from the store, then the offline earnings, then the buttons' resting scale.
  void Start() override;
  // Stores the time of leaving.
  void OnApplicationQuit() override;

  // Buy one level of the earnings track or of the second track: the payment and the new level are
  // stored together. Not enough money: nothing happens.
  void Upgrade1();
  void Upgrade2();
  // Closes the pop-up and restarts the absence clock.
  void TakeReward();

  // Prices, labels and blockers of each track.
  void RefreshUpgradeUI1();
  void RefreshUpgradeUI2();
  // Pays the whole hours away beyond the first (at most 50) and shows the pop-up. No stored time,
  // a stored time that does not read as a date, or one later than now pays nothing.
  void AwardOfflineEarnings();

  // The price of a track at `level`: start + increase x (level - 1), saturated to the int range.
  static int PriceAtLevel(int start, int increase, int level);

 private:
  // Stores the clock's current time under lastLogInKey.
  void StoreLogIn();
  void PressEffect(eng::RectTransform* button);
  // The stored level of a track; anything below 1 reads as 1.
  int LoadLevel(const std::string& key, int defaultLevel) const;
};

}  // namespace game
