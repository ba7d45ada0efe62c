/*
 * Sells upgrade levels and carries their effect values over to the rover's Motor and
 * MiningTimeManager. OnEnable finds the panel and the rover once, and Start then records the
 * rover's scale. A tap reaches Interact, which pays, raises the level, applies the new value and
 * fires the event inside one saved step. Load takes another path: it restores the levels, sets
 * both speeds without the swelling animation and rebuilds the buttons.
 */
#include "buildings/upgrade_shop.h"

#include "core/instance.h"
#include "core/progress_manager.h"
#include "core/save_load_manager.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

namespace {
// Load and TestMiningSpeed find upgrades by these positions while Apply goes by name, so an entry
// has to keep both its place in the list and its name.
constexpr int kMovement = 0;
constexpr int kDrill = 1;
}  // namespace

void UpgradeShop::OnEnable() {
  // A component can be enabled repeatedly; the flag keeps the lookups and their warnings to the
  // first time.
  if (started) return;
  started = true;
  if (UIManager* ui = Instance<UIManager>("the shops have no panels")) shopUI = ui->GetShopUI(shopIndex);
  LoadShopItems();
  playerGO = world().FindWithTag(playerTag);
  if (!playerGO) {
    eng::log::Warning("the upgrade shop finds no object tagged \"" + playerTag + "\"; its upgrades change nothing",
                      eng::LogAudience::Developer);
    return;
  }
  playerMotor = playerGO->GetComponent<Motor>();
  miningTimeManager = playerGO->GetComponent<MiningTimeManager>();
  // When both components are missing, the warning names only the Motor.
  if (!playerMotor || !miningTimeManager)
    eng::log::Warning(std::string("the rover has no ") + (playerMotor ? "MiningTimeManager" : "Motor") +
                          "; the upgrade shop cannot change it",
                      eng::LogAudience::Developer);
}

void UpgradeShop::Start() {
  // This is the scale each swell returns to, so it is read once at the start; read during a swell,
  // it would keep the rover enlarged.
  if (playerGO) defaultScale = playerGO->localScale();
}

void UpgradeShop::EnableUI(bool enable) {
  if (UIManager* ui = Instance<UIManager>("the shop panels are not opened or closed"))
    ui->ToggleShopUI(shopIndex, enable);
  if (enable) LoadShopItems();
}

void UpgradeShop::LoadShopItems() {
  if (!shopUI) return;
  shopButtonsHolder = shopUI->FindChild(shopButtonsHolderName);
  if (!shopButtonsHolder) {
    eng::log::Warning("the upgrade shop's panel has no child '" + shopButtonsHolderName + "'; it shows no upgrades",
                      eng::LogAudience::Developer);
    return;
  }
  BindUpgradeButtons(shopButtonsHolder.get(), upgrades, "the upgrade shop",
                     [shop = eng::Ref<UpgradeShop>(this)](int i) {
                       if (shop) shop->Interact(i);
                     });
}

void UpgradeShop::RefreshUI(UpgradeOptions& upgrade) { upgrade.RefreshUI(); }

void UpgradeShop::Interact(int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(upgrades.size())) {
    eng::log::Warning("the upgrade shop has no upgrade " + std::to_string(buttonIndex), eng::LogAudience::Developer);
    return;
  }
  UpgradeOptions& u = upgrades[static_cast<std::size_t>(buttonIndex)];
  if (!CanBuyLevel(u)) return;
  // The wallet stores the payment at once; the level is stored by the save in the same
  // transaction, so a kill never keeps the one without the other.
  const auto buy = [&] {
    // The order matters: Apply reads the level that BuyLevel has just raised, and listeners of the
    // event see the purchase finished.
    BuyLevel(u);
    Apply(u);
    interaction.Invoke();
  };
  ProgressManager::SaveWith(world(), buy, "purchases are saved with the next save");
}

void UpgradeShop::Apply(const UpgradeOptions& u) {
  if (u.upgradeName == "Drill") {
    // The current speed is the fallback, so a level without an effect value leaves the rover as it
    // was.
    if (miningTimeManager) miningTimeManager->SetMiningSpeed(u.EffectAt(u.level, miningTimeManager->MiningSpeed()));
    Swell();
  } else if (u.upgradeName == "Movement") {
    if (playerMotor) playerMotor->SetSpeed(u.EffectAt(u.level, playerMotor->speed));
    Swell();
  }
}

void UpgradeShop::Swell() {
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!playerGO || !tweens) return;
  // An animationTime of 0.4 seconds gives 0.2 for growing and 0.2 for shrinking back.
  const float half = animationTime * 0.5f;
  // These copies let the second half run without reading the shop's fields; the Ref is tested
  // there because the rover may be gone by then.
  const eng::Ref<eng::SceneObject> rover = playerGO;
  const eng::vec3 back = defaultScale;
  const eng::Ease ease = animationEase;
  // The shrink starts only when the growth completes. It aims at the recorded scale rather than
  // the present one, so repeated purchases do not add up to a larger rover.
  tweens->Scale(rover.get(), popScale, half).SetEase(ease).OnComplete([tweens, rover, back, half, ease] {
    if (rover) tweens->Scale(rover.get(), back, half).SetEase(ease);
  });
}

void UpgradeShop::Save() {
  SaveLoadManager* store = Instance<SaveLoadManager>("nothing is saved or loaded");
  if (!store) return;
  // The key joins upgradeLevelKey, a space and the name, so "Drill" is stored under a key ending
  // in " Drill". Load builds the same key; renaming an upgrade would cut it off from its stored
  // level.
  for (const UpgradeOptions& u : upgrades) store->Save(upgradeLevelKey + " " + u.upgradeName, u.level);
}

void UpgradeShop::Load() {
  SaveLoadManager* store = Instance<SaveLoadManager>("nothing is saved or loaded");
  if (!store) return;
  // SetLevel clamps what was stored: a saved 7 with a top level of 5 loads as 5, and the price
  // follows.
  for (UpgradeOptions& u : upgrades) u.SetLevel(store->LoadInt(upgradeLevelKey + " " + u.upgradeName, 0));
  // The size is tested first, so a shorter upgrade list is never indexed past its end.
  if (upgrades.size() > kDrill && miningTimeManager) {
    const UpgradeOptions& drill = upgrades[kDrill];
    miningTimeManager->SetMiningSpeed(drill.EffectAt(drill.level, miningTimeManager->MiningSpeed()));
  }
  if (upgrades.size() > kMovement && playerMotor) {
    const UpgradeOptions& movement = upgrades[kMovement];
    playerMotor->SetSpeed(movement.EffectAt(movement.level, playerMotor->speed));
  }
  // SetLevel does not touch the buttons, so they are rebuilt here to show the loaded levels.
  LoadShopItems();
}

void UpgradeShop::ResetProgress() {
  // Changes levels and prices in memory; storing them is left to Save.
  for (UpgradeOptions& u : upgrades) u.SetLevel(0);
}

void UpgradeShop::TestMiningSpeed(int level) {
  if (upgrades.size() <= kDrill) {
    eng::log::Warning("the upgrade shop has no drill upgrade to test", eng::LogAudience::Developer);
    return;
  }
  UpgradeOptions& drill = upgrades[kDrill];
  // Sets the level without payment or saving; a number out of range is clamped to the nearest
  // valid level.
  drill.SetLevel(level);
  RefreshUI(drill);
  if (drill.upgradeName == "Drill" && miningTimeManager)
    miningTimeManager->SetMiningSpeed(drill.EffectAt(drill.level, miningTimeManager->MiningSpeed()));
}

}  // namespace game
