/*
 * Writes a shop button's two texts and two sprites, each through its own setter, so a button may
 * lack some of the elements.
 */
#include "buildings/shop_button_setup.h"

namespace game {

void ShopButtonSetup::SetGiveText(const std::string& text) {
  if (sellText) sellText->text = text;
}

void ShopButtonSetup::SetGiveIcon(const std::string& sprite) {
  if (sellIcon) sellIcon->sprite = sprite;
}

void ShopButtonSetup::SetGetText(const std::string& text) {
  if (getText) getText->text = text;
}

void ShopButtonSetup::SetGetIcon(const std::string& sprite) {
  if (getIcon) getIcon->sprite = sprite;
}

}  // namespace game
