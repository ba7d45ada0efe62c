#pragma once
// An offer of the resource shop, as the shop holds it.
#include <memory>

#include "buildings/shop_item_properties.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

struct ShopItem {
  std::shared_ptr<const ShopItemProperties> properties;
  eng::Ref<eng::SceneObject> uiReference;  // the offer's button in the panel; filled in by the shop
  eng::Event<> triggerAction;              // after each sale of this offer
};

}  // namespace game
