/*
 * Sells what the rover carries for money, one batch per tap. Start fetches the panel and
 * LoadShopItems ties each button to the index of its offer; a tap comes back through Interact with
 * that index. Interact checks the offer, the inventory and the wallet before anything changes,
 * then hands the whole sale to ProgressManager as one step. The buttons are rebuilt at each
 * opening, so the tie between button and offer rests on their order alone.
 */
#include "buildings/shop.h"

#include "buildings/shop_button_setup.h"
#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "core/ui_manager.h"
#include "engine/button.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "resources/inventory.h"

namespace game {

void Shop::Start() {
  if (UIManager::instance)
    shopUI = UIManager::instance->GetShopUI(shopIndex);
  else
    eng::log::Warning("no UIManager in the scene; shop '" + gameObject()->name + "' has no panel");
  LoadShopItems();
}

bool Shop::Sellable(const ShopItem& item) { return item.properties && item.properties->amountRequired > 0; }

void Shop::LoadShopItems() {
  if (!shopUI) return;
  shopButtonsHolder = shopUI->FindChild(shopButtonsHolderName);
  if (!shopButtonsHolder) {
    eng::log::Warning("the panel of shop '" + gameObject()->name + "' has no child '" + shopButtonsHolderName + "'; it shows no offers");
    return;
  }
  const int offers = static_cast<int>(items.size());
  if (shopButtonsHolder->childCount() < offers)
    eng::log::Warning("the panel of shop '" + gameObject()->name + "' has " + std::to_string(shopButtonsHolder->childCount()) +
                      " buttons for " + std::to_string(offers) + " offers; the rest are not shown");
  for (int i = 0; i < offers; ++i) {
    ShopItem& item = items[static_cast<std::size_t>(i)];
    eng::SceneObject* button = shopButtonsHolder->GetChild(i);
    // Stored before the null test, so an offer without a button also loses a reference left from
    // an earlier build.
    item.uiReference = button;
    if (!button) continue;
    if (item.properties) {
      if (auto* setup = button->GetComponent<ShopButtonSetup>()) {
        // Give and get are the player's side: an offer of 10 units for 25 money shows "10" to give
        // and "25" to get.
        setup->SetGiveText(std::to_string(item.properties->amountRequired));
        setup->SetGiveIcon(item.properties->sellIcon);
        setup->SetGetText(std::to_string(item.properties->price));
        setup->SetGetIcon(item.properties->getIcon);
      }
    }
    auto* click = button->GetComponent<eng::Button>();
    if (!click) {
      eng::log::Warning("offer " + std::to_string(i) + " of shop '" + gameObject()->name + "' has no button to tap");
      continue;
    }
    // This method runs at start and again at each opening; without the clear, one tap would sell
    // several batches.
    click->onClick.Clear();
    // The listener holds a Ref, not a bare pointer, because the button belongs to the panel and
    // may outlive the shop.
    click->onClick.Subscribe([shop = eng::Ref<Shop>(this), i] {
      if (shop) shop->Interact(i);
    });
    click->interactable = Sellable(item);
  }
}

void Shop::EnableUI(bool enable) {
  if (UIManager::instance)
    UIManager::instance->ToggleShopUI(shopIndex, enable);
  else
    eng::log::Warning("no UIManager in the scene; the panel of shop '" + gameObject()->name + "' is not opened or closed");
  if (enable) LoadShopItems();
}

void Shop::Interact(int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(items.size())) {
    eng::log::Warning("shop '" + gameObject()->name + "' has no offer " + std::to_string(buttonIndex));
    return;
  }
  ShopItem& item = items[static_cast<std::size_t>(buttonIndex)];
  // Interact is public, so the disabled button alone does not keep such an offer from being asked
  // for.
  if (!Sellable(item)) return;
  // The copy keeps type, amount and price fixed through the sale, even if the item's properties
  // are replaced meanwhile.
  const ShopItemProperties offer = *item.properties;
  Inventory* inventory = Inventory::instance;
  MoneyManager* wallet = MoneyManager::instance;
  if (!inventory || !wallet) {
    eng::log::Warning(std::string("no ") + (inventory ? "MoneyManager" : "Inventory") + " in the scene; shop '" +
                      gameObject()->name + "' sells nothing");
    return;
  }
  // With 10 units asked, 9 carried end here and 10 go on to the sale.
  if (inventory->GetCount(offer.type) < offer.amountRequired) return;

  // The money is stored at once by the wallet; the lower counts are stored by the save in the
  // same transaction, so a kill never keeps the one without the other.
  const auto sell = [&] {
    wallet->ChangeMoney(offer.price);
    inventory->GiveResourceTo(gameObject(), offer.type, offer.amountRequired);
    item.triggerAction.Invoke();
  };
  // The step captures local variables by reference, so it has to run before this call returns.
  ProgressManager::SaveWith(world(), sell, "the sale is saved with the next save");
}

}  // namespace game
