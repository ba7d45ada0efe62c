#pragma once
// The resource shop: buys resources from the rover for money. Its panel (one of UIManager's shop
// panels) lists the offers as buttons under the panel's child shopButtonsHolderName, button i
// for offer i; a tap sells one batch when the rover carries enough. The scene opens the panel
// while the rover stands in the shop (EnableUI bound to the shop's enter and exit triggers).
#include <string>
#include <vector>

#include "buildings/shop_item.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class Shop final : public eng::Component {
 public:
  int shopIndex = 0;  // the shop panel of UIManager; 0 is the resource shop
  std::vector<ShopItem> items;  // one per offer, in button order
  eng::Ref<eng::SceneObject> shopUI;  // taken from UIManager at start-up
  std::string shopButtonsHolderName = "ButtonList";
  eng::Ref<eng::SceneObject> shopButtonsHolder;

  // Takes the panel and builds the buttons.
  void Start() override;

  // Opens or closes the panel; opening builds the buttons again.
  void EnableUI(bool enable);
  // One sale of offer `buttonIndex`: with fewer units carried than the offer asks, or an offer
  // that asks for none, nothing changes. A sale pays, sends the items flying into the shop,
  // fires the offer's triggerAction and saves the progress, all in one store transaction.
  void Interact(int buttonIndex);
  // Points button i of the holder at offer i: its texts, icons and one click listener. A
  // disabled offer's button is not interactable.
  void LoadShopItems();

 private:
  // Whether the offer can be sold at all (it has properties and asks for at least one unit).
  static bool Sellable(const ShopItem& item);
};

}  // namespace game
