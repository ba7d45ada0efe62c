/*
 * After the start delay, each Update passes two gates before it applies force: the rover's pile
 * must have room, and HeldStill must not report the item as stuck. The resting state lives in
 * HeldStill, and Update clears it while the pile is full, so time spent lying without the pull
 * does not count as being stuck.
 */
#include "resources/attract_resource.h"

#include "engine/world.h"
#include "resources/inventory.h"

namespace game {

void AttractResource::Awake() {
  rb = gameObject()->GetComponent<eng::Rigidbody>();
  resourceStored_ = gameObject()->GetComponent<ResourceStored>();
}

bool AttractResource::RoverPileHasRoom() const {
  // Without a stored type or an inventory there is no pile to be full, so the pull stays on.
  if (!resourceStored_ || !Inventory::instance) return true;
  const Stock* pile = Inventory::instance->GetStock(resourceStored_->GetType());
  return !pile || !pile->IsFull();
}

void AttractResource::Start() {
  player = world().FindWithTag(playerTag);
  startAttractionTime = static_cast<float>(world().time().time) + attractionDelay;
}

// While pulling, slow frames add up in stillFor_ and a single fast one clears it; at kStillTime
// the place and direction are recorded and resting begins. While resting, speed is ignored and
// only a change from that record resumes the pull.
bool AttractResource::HeldStill(eng::vec3 at, eng::vec3 towards) {
  if (resting_) {
    if (glm::dot(towards, restTowards_) >= kRetryTurnCos && glm::distance(at, restAt_) < kRetryMove) return true;
    resting_ = false;
    stillFor_ = 0;
    return false;
  }
  if (glm::length(rb->velocity()) >= kStillSpeed) {
    stillFor_ = 0;
    return false;
  }
  stillFor_ += world().time().deltaTime;
  if (stillFor_ < kStillTime) return false;
  resting_ = true;
  restAt_ = at;
  restTowards_ = towards;
  return true;
}

void AttractResource::Update() {
  if (!rb || !player || static_cast<float>(world().time().time) <= startAttractionTime) return;
  // Without the pull the item comes to rest and sleeps; the pull wakes it once there is room.
  if (!RoverPileHasRoom()) {
    resting_ = false;
    stillFor_ = 0;
    return;
  }
  const eng::vec3 at = gameObject()->position();
  const eng::vec3 towards = eng::SafeNormalize(player->position() - at);
  if (HeldStill(at, towards)) return;
  rb->AddForce(towards * attractionSpeed, eng::ForceMode::Force);
}

}  // namespace game
