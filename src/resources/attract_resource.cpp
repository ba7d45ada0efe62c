#include "resources/attract_resource.h"

#include "engine/math.h"
#include "engine/world.h"

namespace game {

void AttractResource::Awake() { rb = gameObject()->GetComponent<eng::Rigidbody>(); }

void AttractResource::Start() {
  player = world().FindWithTag(playerTag);
  startAttractionTime = static_cast<float>(world().time().time) + attractionDelay;
}

void AttractResource::Update() {
  if (!rb || !player || static_cast<float>(world().time().time) <= startAttractionTime) return;
  const eng::vec3 towards = eng::SafeNormalize(player->position() - gameObject()->position());
  rb->AddForce(towards * attractionSpeed, eng::ForceMode::Force);
}

}  // namespace game
