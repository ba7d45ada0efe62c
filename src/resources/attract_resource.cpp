#include "resources/attract_resource.h"

#include "engine/math.h"
#include "engine/world.h"
#include "resources/inventory.h"

namespace game {

void AttractResource::Awake() {
  rb = gameObject()->GetComponent<eng::Rigidbody>();
  resourceStored_ = gameObject()->GetComponent<ResourceStored>();
}

bool AttractResource::RoverPileHasRoom() const {
  if (!resourceStored_ || !Inventory::instance) return true;
  const Stock* pile = Inventory::instance->GetStock(resourceStored_->GetType());
  return !pile || !pile->IsFull();
}

void AttractResource::Start() {
  player = world().FindWithTag(playerTag);
  startAttractionTime = static_cast<float>(world().time().time) + attractionDelay;
}

void AttractResource::Update() {
  if (!rb || !player || static_cast<float>(world().time().time) <= startAttractionTime) return;
  // Without the pull the item comes to rest and sleeps; the pull wakes it once there is room.
  if (!RoverPileHasRoom()) return;
  const eng::vec3 towards = eng::SafeNormalize(player->position() - gameObject()->position());
  rb->AddForce(towards * attractionSpeed, eng::ForceMode::Force);
}

}  // namespace game
