#include "buildings/building_spot.h"

#include "buildings/building_manager.h"
#include "core/instance.h"
#include "core/progress_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "resources/inventory.h"
#include "services/sfx_controller.h"

namespace game {

void BuildingSpot::Start() {
  if (requiredCount) requiredCount->text = std::to_string(requiredAmount);
  if (requiredIcon) requiredIcon->sprite = resourceIcon;
}

void BuildingSpot::Build() {
  // Several contacts of one physics step each call Build: the first one switches the spot off.
  if (!gameObject()->activeInHierarchy()) return;
  Inventory* inventory = Inventory::instance;
  if (!inventory) {
    eng::log::Warning("no Inventory in the scene; spot '" + gameObject()->name + "' cannot be paid for");
    return;
  }
  if (inventory->GetCount(resourceRequired) < requiredAmount) return;

  // The payment, the building and the save go to the store together: a kill in between never
  // keeps the resources gone without the building, or the building without the payment.
  const auto build = [&] {
    inventory->GiveResourceTo(gameObject(), resourceRequired, requiredAmount);
    if (SFXController* sfx = Instance<SFXController>("the \"Constructed\" sound is not played")) sfx->PlaySound("Constructed");
    RaiseBuilding();
    builtEvent.Invoke();
    gameObject()->SetActive(false);
  };
  ProgressManager::SaveWith(world(), build, "the building is saved with the next save");
}

void BuildingSpot::RaiseBuilding() {
  if (!dontCreateCopy) {
    if (!building) {
      eng::log::Warning("spot '" + gameObject()->name + "' has no building template; nothing is raised");
      return;
    }
    world().Instantiate(building, gameObject()->position() + offset, gameObject()->rotation());
    return;
  }
  BuildingManager* manager = BuildingManager::instance;
  const int index = BuildingIndex(buildingType);
  if (!manager || index < 0) {
    eng::log::Warning("spot '" + gameObject()->name + "' has " + (manager ? "an unknown building type" : "no BuildingManager") +
                      "; its building is not switched on");
    return;
  }
  if (IsShop(buildingType))
    manager->EnableShop(index, true);
  else
    manager->EnableFinishedBuilding(index, true);
}

}  // namespace game
