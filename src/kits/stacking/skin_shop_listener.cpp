/*
 * Passes each enabling of the panel on to SkinManager's SkinShopOpen, doing nothing further
 * without a manager.
 */
#include "kits/stacking/skin_shop_listener.h"

#include "core/instance.h"
#include "kits/stacking/skin_manager.h"

namespace game {

void SkinShopListener::OnEnable() {
  if (SkinManager* skins = Instance<SkinManager>("the skin shop is not refreshed")) skins->SkinShopOpen();
}

}  // namespace game
