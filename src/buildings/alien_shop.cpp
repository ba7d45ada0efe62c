/*
 * Sells levels that set an alien helper's mining speed, and creates that helper once a level above
 * 0 is reached. OnEnable fetches the panel and the rover's MiningTimeManager, then binds the
 * buttons, whose presses arrive in Interact. Interact and Load both hand the level they reach to
 * the MiningTimeManager and to SpawnAlien. Load relies on OnEnable having run, since without the
 * manager found there the levels are restored but the speed is left alone.
 */
#include "buildings/alien_shop.h"

#include <algorithm>

#include "core/instance.h"
#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "core/save_load_manager.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr int kAlien = 0;
constexpr float kGrowSeconds = 0.5f;
// The log text in Update spells this amount out itself, so the two change together.
constexpr int kDeveloperMoney = 100;
constexpr char kNoSoundWarning = 0;
}  // namespace

void AlienShop::OnEnable() {
  if (started) return;
  started = true;
  if (UIManager* ui = Instance<UIManager>("the shops have no panels")) shopUI = ui->GetShopUI(shopIndex);
  LoadShopItems();
  eng::SceneObject* rover = world().FindWithTag(playerTag);
  miningTimeManager = rover ? rover->GetComponent<MiningTimeManager>() : nullptr;
  if (!miningTimeManager)
    eng::log::Warning("the alien shop finds no MiningTimeManager on an object tagged \"" + playerTag +
                          "\"; its levels do not change the alien mining speed",
                      eng::LogAudience::Developer);
}

void AlienShop::Update() {
  if (!world().input().GetDeveloperKeyDown("space")) return;
  eng::log::Info("DEBUGGING: added 100 crystals");
  if (MoneyManager* wallet = Instance<MoneyManager>("the developer key adds no money"))
    wallet->ChangeMoney(kDeveloperMoney);
}

void AlienShop::EnableUI(bool enable) {
  if (UIManager* ui = Instance<UIManager>("the shop panels are not opened or closed"))
    ui->ToggleShopUI(shopIndex, enable);
  if (enable) LoadShopItems();
}

void AlienShop::LoadShopItems() {
  if (!shopUI) return;
  shopButtonsHolder = shopUI->FindChild(shopButtonsHolderName);
  if (!shopButtonsHolder) {
    eng::log::Warning("the alien shop's panel has no child '" + shopButtonsHolderName + "'; it shows no upgrades",
                      eng::LogAudience::Developer);
    return;
  }
  // The callback holds a Ref instead of a bare this, so a press that comes after the shop is gone
  // does nothing.
  BindUpgradeButtons(shopButtonsHolder.get(), upgrades, "the alien shop", [shop = eng::Ref<AlienShop>(this)](int i) {
    if (shop) shop->Interact(i);
  });
}

void AlienShop::RefreshUI(UpgradeOptions& upgrade) { upgrade.RefreshUI(); }

void AlienShop::Interact(int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(upgrades.size())) {
    eng::log::Warning("the alien shop has no upgrade " + std::to_string(buttonIndex), eng::LogAudience::Developer);
    return;
  }
  UpgradeOptions& u = upgrades[static_cast<std::size_t>(buttonIndex)];
  // Checked before the transaction starts, so a refused purchase neither pays nor saves.
  if (!CanBuyLevel(u)) return;
  // The wallet stores the payment at once; the level is stored by the save in the same
  // transaction, so a kill never keeps the one without the other.
  const auto buy = [&] {
    // Comes first because the speed and the alien below are worked out from u.level after the
    // purchase.
    BuyLevel(u);
    if (miningTimeManager)
      miningTimeManager->SetAlienMiningSpeed(u.EffectAt(u.level, miningTimeManager->AlienMiningSpeed()));
    SpawnAlien(u.level);
    interaction.Invoke();
  };
  ProgressManager::SaveWith(world(), buy, "purchases are saved with the next save");
}

void AlienShop::SpawnAlien(int level) {
  // With an alien already there, a later purchase can change the speed but leaves the alien's size
  // alone.
  if (level <= 0 || spawnedAlienReference) return;
  if (!alienTemplate || !alienSpawnPoint) {
    eng::log::Warning(std::string("the alien shop has no ") + (alienTemplate ? "spawn point" : "alien template") +
                          "; no alien is created",
                      eng::LogAudience::Developer);
    return;
  }
  eng::log::WarningOnce(&kNoSoundWarning, "no SFXController in the scene; the \"Spawn\" sound is not played");
  spawnedAlienReference = world().Instantiate(alienTemplate, alienSpawnPoint->position(), alienSpawnPoint->rotation());
  if (alienSizes.empty()) return;  // the template's own scale
  // With three sizes, level 1 takes entry 1, and level 2 and above take entry 2; entry 0 is used
  // only when it is the sole one.
  const int index = std::clamp(level, 0, static_cast<int>(alienSizes.size()) - 1);
  if (eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>())
    tweens->Scale(spawnedAlienReference.get(), alienSizes[static_cast<std::size_t>(index)], kGrowSeconds)
        .SetEase(eng::Ease::InSine);
}

void AlienShop::Save() {
  SaveLoadManager* store = Instance<SaveLoadManager>("nothing is saved or loaded");
  if (!store) return;
  // An upgrade named "Speed" under the default key is stored as "Alien Speed". Load builds the
  // same string, so renaming an upgrade loses its stored level, and two upgrades of one name would
  // share a value.
  for (const UpgradeOptions& u : upgrades) store->Save(alienLevelKey + " " + u.upgradeName, u.level);
}

void AlienShop::Load() {
  SaveLoadManager* store = Instance<SaveLoadManager>("nothing is saved or loaded");
  if (!store) return;
  for (UpgradeOptions& u : upgrades) u.SetLevel(store->LoadInt(alienLevelKey + " " + u.upgradeName, 0));
  if (upgrades.empty()) return;
  const UpgradeOptions& alien = upgrades[kAlien];
  if (miningTimeManager)
    miningTimeManager->SetAlienMiningSpeed(alien.EffectAt(alien.level, miningTimeManager->AlienMiningSpeed()));
  LoadShopItems();
  SpawnAlien(alien.level);
}

void AlienShop::ResetProgress() {
  // Changes only the levels in memory; the mining speed stays as it is until a purchase or Load
  // sets it.
  for (UpgradeOptions& u : upgrades) u.SetLevel(0);
}

}  // namespace game
