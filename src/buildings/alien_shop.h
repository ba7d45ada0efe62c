#pragma once
// The alien shop: hires an alien miner and buys it levels. The first level of upgrade 0 creates
// the alien at alienSpawnPoint; every level sets the alien mining speed. The alien takes the size
// of its level when it is created (the first purchase, and every scene start through Load). Its
// panel is UIManager's shop panel shopIndex with the upgrade shop's kind of buttons. The levels
// are saved with all progress under alienLevelKey + " " + upgradeName; BuildingManager saves,
// loads (while the shop stands) and resets them.
//
// Developer key: Space adds 100 money while the shop stands.
#include <string>
#include <vector>

#include "buildings/saved_shop.h"
#include "buildings/upgrade_options.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"
#include "mining/mining_time_manager.h"

namespace game {

class AlienShop final : public SavedShop {
 public:
  int shopIndex = 2;                     // UIManager's shop panel; 2 is the alien shop
  std::vector<UpgradeOptions> upgrades;  // upgradeLevels are alien mining speeds; 0 spawns the alien
  eng::Ref<eng::SceneObject> shopUI;     // taken from UIManager on the first activation
  std::string shopButtonsHolderName = "ButtonList";
  eng::Ref<eng::SceneObject> shopButtonsHolder;
  std::string playerTag = "Player";
  eng::Ref<MiningTimeManager> miningTimeManager;  // the rover's; holds the alien mining speed
  eng::Template alienTemplate;
  eng::Ref<eng::SceneObject> alienSpawnPoint;  // world position and rotation of a new alien
  eng::Ref<eng::SceneObject> spawnedAlienReference;
  std::vector<float> alienSizes;  // uniform scale per level; empty keeps the template's scale
  std::string alienLevelKey = "Alien";
  bool started = false;      // the first activation has run
  eng::Event<> interaction;  // fired after every purchase

  // First activation (once): the panel, the buttons and the rover's MiningTimeManager.
  void OnEnable() override;
  // The developer key.
  void Update() override;

  // Opens or closes the panel; opening builds the buttons again.
  void EnableUI(bool enable);
  // Buys one level of upgrade `buttonIndex`: the new alien mining speed, and the alien if there is
  // none yet. Not enough money or the top level: nothing happens. The payment and all progress are
  // saved in one store transaction.
  void Interact(int buttonIndex);
  // Writes the button texts of one upgrade, as the upgrade shop does.
  void RefreshUI(UpgradeOptions& upgrade);
  // Points the panel's buttons at the upgrades.
  void LoadShopItems();
  // Creates the alien for `level` unless the level is 0 or less or the alien exists; it grows to
  // its size over 0.5 s.
  void SpawnAlien(int level);

  // The level of every upgrade under its key.
  void Save() override;
  // The stored levels (clamped to what the upgrade has), the alien mining speed of upgrade 0, the
  // buttons, then the alien of upgrade 0's level.
  void Load() override;
  // Every level to 0; the alien stays until the scene reloads.
  void ResetProgress() override;
};

}  // namespace game
