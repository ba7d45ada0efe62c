#pragma once
// One offer of the resource shop: a shared data asset that the game reads and never changes.
#include <string>

#include "core/resource_type.h"

namespace game {

struct ShopItemProperties {
  ResourceType type = ResourceType::Coal;  // what the player gives
  int amountRequired = 0;                  // units given per sale; 0 or less disables the offer
  int price = 0;                           // money received per sale
  std::string sellIcon;                    // sprite of the resource given
  std::string getIcon;                     // sprite of what is received
};

}  // namespace game
