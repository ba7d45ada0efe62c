#pragma once
// The upgrade shop: sells levels of the rover's upgrades for money. Upgrade 0 ("Movement") sets
// the rover's driving speed, upgrade 1 ("Drill") its mining speed. Its panel is UIManager's shop
// panel shopIndex; button i under the panel's child shopButtonsHolderName buys upgrade i. The
// rover swells briefly when an upgrade takes effect. The levels are saved with all progress under
// upgradeLevelKey + " " + upgradeName; BuildingManager saves, loads (while the shop stands) and
// resets them.
//
// The scene opens the panel while the rover stands in the shop: EnableUI(true) and EnableUI(false)
// bound to the shop's enter and exit triggers.
#include <string>
#include <vector>

#include "buildings/saved_shop.h"
#include "buildings/upgrade_options.h"
#include "engine/ease.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "mining/mining_time_manager.h"
#include "player/motor.h"

namespace game {

class UpgradeShop final : public SavedShop {
 public:
  bool started = false;                  // the first activation has run
  int shopIndex = 1;                     // UIManager's shop panel; 1 is the upgrade shop
  std::vector<UpgradeOptions> upgrades;  // 0 "Movement", 1 "Drill": restoring and the test use these places
  eng::Ref<eng::SceneObject> shopUI;     // taken from UIManager on the first activation
  std::string shopButtonsHolderName = "ButtonList";
  eng::Ref<eng::SceneObject> shopButtonsHolder;
  std::string playerTag = "Player";
  eng::Ref<eng::SceneObject> playerGO;            // found by playerTag on the first activation
  eng::Ref<Motor> playerMotor;                    // the rover's
  eng::Ref<MiningTimeManager> miningTimeManager;  // the rover's
  std::string upgradeLevelKey = "Upgrade";
  eng::Event<> interaction;  // fired after every purchase
  float animationTime = 1;   // seconds of the whole swell
  eng::Ease animationEase = eng::Ease::InOutElastic;
  eng::vec3 popScale{2.25f};  // the rover's scale at the height of the swell
  eng::vec3 defaultScale{1};  // the rover's scale on the shop's first frame

  // First activation (once): the panel, the buttons, the rover and its two components, so they
  // are known before BuildingManager loads a standing shop.
  void OnEnable() override;
  // Records the rover's scale to swell back to.
  void Start() override;

  // Opens or closes the panel; opening builds the buttons again.
  void EnableUI(bool enable);
  // Buys one level of upgrade `buttonIndex` and hands its new value to the rover. Not enough money
  // or the top level: nothing happens. The payment and all progress are saved in one store
  // transaction.
  void Interact(int buttonIndex);
  // Writes the button texts of one upgrade.
  void RefreshUI(UpgradeOptions& upgrade);
  // Points the panel's buttons at the upgrades.
  void LoadShopItems();

  // The level of every upgrade under its key.
  void Save() override;
  // The stored levels (clamped to what the upgrade has), applied to the rover by position, then
  // the buttons.
  void Load() override;
  // Every level to 0; nothing is applied or stored here.
  void ResetProgress() override;
  // Sets the "Drill" upgrade to `level` without payment; the difficulty tester calls it.
  void TestMiningSpeed(int level);

 private:
  // The new value of upgrade u on the rover, by its name, and the swell.
  void Apply(const UpgradeOptions& u);
  void Swell();
};

}  // namespace game
