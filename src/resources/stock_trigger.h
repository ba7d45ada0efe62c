#pragma once
// Moves items between a building's pile and the rover's pile of the same type while the rover
// stands in the building's trigger volume (bound through a TriggerStayAction, one call per
// physics step). One timer per trigger, shared by every operation bound to it.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "resources/inventory.h"
#include "resources/stock.h"

namespace game {

class StockTrigger final : public eng::Component {
 public:
  std::string playerTag = "Player";
  eng::Ref<eng::SceneObject> playerGO;  // found when created
  eng::Ref<Inventory> inventory;
  float transferItemCooldown = 0;  // seconds between two moved items
  float timer = 0;                 // seconds since the last move; kept when the rover leaves

  void Awake() override;

  // One item from the rover's pile of thisStock's type into thisStock.
  void GetFromPlayer(Stock* thisStock);
  // One item from thisStock into the rover's pile of its type.
  void GiveToPlayer(Stock* thisStock);
  // As above, at most once per transferItemCooldown of physics steps.
  void GetFromPlayerOverTime(Stock* thisStock);
  void GiveToPlayerOverTime(Stock* thisStock);

 private:
  bool CooldownDone();
  Stock* PlayerStock(const Stock* thisStock);
};

}  // namespace game
