/*
 * Restores, sells and applies skins. Start loads the unlock flags before it checks the stored
 * selection against them, then brings buttons, listeners and colour in line. Each later change of
 * selection goes through SelectSkin, which stores it and then notifies. UnlockNewSkin builds on
 * that: it pays, unlocks, selects, saves the flags and redraws the panel.
 */
#include "kits/stacking/skin_manager.h"

#include <algorithm>

#include "core/instance.h"
#include "core/money_manager.h"
#include "core/save_load_manager.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/world.h"

namespace game {

SkinManager* SkinManager::instance = nullptr;

void SkinManager::Awake() { instance = this; }

void SkinManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int SkinManager::Price() const { return std::max(skinPrice, 0); }

bool SkinManager::CanAfford() const {
  MoneyManager* money = Instance<MoneyManager>("no skin can be bought");
  return money && money->HasMoney(Price());
}

void SkinManager::Start() {
  if (skins.empty()) {
    eng::log::Warning("SkinManager has no skins; the shop stays empty");
    return;
  }
  SaveLoadManager* store = Instance<SaveLoadManager>("the skins are not loaded or saved");
  // Skin 0 needs no stored flag, so there is an owned skin to fall back on.
  skins[0].unlocked = true;
  for (int i = 1; i < static_cast<int>(skins.size()); ++i)
    skins[i].unlocked = store && store->LoadInt(skinKey + std::to_string(i), 0) == 1;
  const int stored = store ? store->LoadInt(currentSkinKey, stacking_keys::kCurrentSkin.defaultValue) : 0;
  // The range test comes first, as the stored number is used as an index right after it.
  const bool owned = stored >= 0 && stored < static_cast<int>(skins.size()) && skins[stored].unlocked;
  if (!owned) eng::log::Warning("stored skin " + std::to_string(stored) + " is not an owned skin; skin 0 is worn");
  currentSkin = owned ? stored : 0;

  for (int k = 0; k < static_cast<int>(skinShopButtons.size()); ++k)
    if (skinShopButtons[k]) skinShopButtons[k]->onClick.Subscribe([this, k] { SelectSkin(k); });
  RefreshShopButtons();
  // Listeners that subscribed before this point learn the restored selection here; later ones have
  // to read it themselves.
  skinChangedEvent.Invoke();
  ShowColor();
  if (attentionIcon) attentionIcon->SetActive(CanAfford());
}

void SkinManager::RefreshShopButtons() {
  // Buttons and skins may differ in number; the shorter list sets the limit.
  const int count = std::min(skinShopButtons.size(), skins.size());
  for (int k = 0; k < count; ++k) {
    if (!skinShopButtons[k]) continue;
    auto* image = skinShopButtons[k]->gameObject()->GetComponent<eng::Image>();
    if (!image) continue;
    const bool shown = k == 0 || skins[k].unlocked;
    image->sprite = shown ? skins[k].image : lockerImage;
    image->color = eng::vec4(1, 1, 1, shown ? 1 : 0.5f);
  }
}

void SkinManager::RefreshOutlines() {
  for (int k = 0; k < static_cast<int>(skinShopOutlines.size()); ++k) {
    eng::Outline* outline = skinShopOutlines[k].get();
    if (!outline) continue;
    const bool selected = k == currentSkin;
    outline->effectColor = selected ? outlineEffectColorSelected : outlineEffectColorNormal;
    outline->effectDistance = eng::vec2(selected ? outlineEffectDistanceSelected : outlineEffectDistanceNormal);
  }
}

void SkinManager::ShowColor() {
  // Needs a valid currentSkin and at least one skin; Start returns early on an empty list and
  // SelectSkin checks its index.
  if (formationManager) formationManager(skins[currentSkin].mainColor);
}

void SkinManager::SkinShopOpen() {
  const bool affordable = CanAfford();
  if (buySkinBtn) buySkinBtn->interactable = affordable;
  if (whiteText) whiteText->color = affordable ? whiteTextEnabled : whiteTextDisabled;
  if (dollarText) dollarText->color = affordable ? dollarEnabled : dollarDisabled;
  RefreshOutlines();
  if (attentionIcon) attentionIcon->SetActive(false);
}

void SkinManager::SelectSkin(int index) {
  // Clicks on locked buttons arrive here too, since their listeners are bound whatever the skin's
  // state.
  if (index < 0 || index >= static_cast<int>(skins.size()) || !skins[index].unlocked) return;
  currentSkin = index;
  if (SaveLoadManager* store = Instance<SaveLoadManager>("the selected skin is not saved"))
    store->Save(currentSkinKey, currentSkin);
  skinChangedEvent.Invoke();
  RefreshOutlines();
  ShowColor();
}

void SkinManager::UnlockNewSkin() {
  if (!CanAfford()) return;
  std::vector<int> locked;
  for (int i = 0; i < static_cast<int>(skins.size()); ++i)
    if (!skins[i].unlocked) locked.push_back(i);
  if (locked.empty()) return;
  MoneyManager::instance->ChangeMoney(-Price());
  // The draw is among locked skins only: with 1 and 3 locked, the list holds two entries and
  // either index can come out.
  const std::string name = skins[locked[world().random().Range(0, static_cast<int>(locked.size()))]].name;
  for (int i = 0; i < static_cast<int>(skins.size()); ++i)
    if (skins[i].name == name) {
      skins[i].unlocked = true;
      // The flag has to be set first, because SelectSkin refuses a locked skin.
      SelectSkin(i);
    }
  StoreUnlocks();
  RefreshShopButtons();
  // The payment may have left too little for another skin, so the button and its texts are worked
  // out again.
  SkinShopOpen();
}

void SkinManager::StoreUnlocks() {
  SaveLoadManager* store = Instance<SaveLoadManager>("the unlocked skins are not saved");
  if (!store) return;
  // Starts at 1 to match the keys Start reads; skin 0 has none.
  for (int i = 1; i < static_cast<int>(skins.size()); ++i) store->Save(skinKey + std::to_string(i), skins[i].unlocked ? 1 : 0);
}

eng::ListenerId SkinManager::SubscribeToSkinChange(std::function<void()> operation) {
  return skinChangedEvent.Subscribe(std::move(operation));
}

}  // namespace game
