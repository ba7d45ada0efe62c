#pragma once
// The skins: skin 0 is always owned, the others are unlocked one at a time, at random, for
// skinPrice from the wallet, and any owned skin can be selected in the shop panel. The selection
// is stored, announced through skinChangedEvent (SkinSetup shows it on the character models) and
// passed as a colour to formationManager.
//
// Scene wiring: one per scene. skins, skinShopButtons and skinShopOutlines in one order (button k
// has an Image and an Outline, and selects skin k); buySkinBtn's click calls UnlockNewSkin; the
// shop panel carries a SkinShopListener. formationManager binds the crowd leader's
// SetDisplayColor, as the kits do not include each other:
//   skins->formationManager = [leader = eng::Ref<FormationManager>(f)](eng::vec4 c) { if (leader) leader->SetDisplayColor(c); };
// Needs MoneyManager and SaveLoadManager.
#include <functional>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/outline.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/text.h"
#include "kits/stacking/skin_item.h"
#include "kits/stacking/stacking_keys.h"

namespace game {

class SkinManager final : public eng::Component {
 public:
  static SkinManager* instance;

  std::string skinKey = stacking_keys::kSkinKeyPrefix;  // followed by the skin index, from 1
  std::string currentSkinKey = stacking_keys::kCurrentSkin.name;
  int currentSkin = 0;
  eng::Event<> skinChangedEvent;  // fired on every selection
  int skinPrice = 100;            // below 0 counts as 0
  std::vector<SkinItem> skins;    // index 0 is the free skin
  std::vector<eng::Ref<eng::Button>> skinShopButtons;
  std::vector<eng::Ref<eng::Outline>> skinShopOutlines;
  std::function<void(eng::vec4)> formationManager;  // takes the selected skin's main colour
  float outlineEffectDistanceSelected = 4;
  float outlineEffectDistanceNormal = 2;
  eng::vec4 outlineEffectColorSelected{1, 0.85f, 0.2f, 1};
  eng::vec4 outlineEffectColorNormal{0, 0, 0, 0.5f};
  eng::Ref<eng::Button> buySkinBtn;
  eng::Ref<eng::Text> whiteText;
  eng::Ref<eng::Text> dollarText;
  eng::vec4 whiteTextEnabled{1};
  eng::vec4 whiteTextDisabled{1, 1, 1, 0.5f};
  eng::vec4 dollarEnabled{0.3f, 1, 0.3f, 1};
  eng::vec4 dollarDisabled{0.3f, 1, 0.3f, 0.5f};
  eng::Ref<eng::SceneObject> attentionIcon;  // shown while an unlock is affordable
  std::string lockerImage;                   // sprite of a locked skin's button; empty: a plain rectangle

  // Refreshes the panel: the unlock button and its texts by what the wallet affords, the
  // outlines; hides the attention icon.
  void SkinShopOpen();
  // Selects an owned skin; a locked or unknown index does nothing.
  void SelectSkin(int index);
  // Buys and selects a random locked skin; without the money, or with every skin owned, nothing
  // happens and nothing is charged.
  void UnlockNewSkin();
  eng::ListenerId SubscribeToSkinChange(std::function<void()> operation);
  void UnsubscribeFromSkinChange(eng::ListenerId id) { skinChangedEvent.Unsubscribe(id); }
  int GetCurrentSkinIndex() const { return currentSkin; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int Price() const;
  bool CanAfford() const;
  void RefreshShopButtons();
  void RefreshOutlines();
  void ShowColor();
  void StoreUnlocks();
};

}  // namespace game
