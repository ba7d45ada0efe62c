#pragma once
// Pulls a dropped item towards the rover with a constant force, after a short delay, while the
// rover's pile of the item's type has room: an item that cannot be collected is left to rest.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/rigidbody.h"
#include "engine/scene_object.h"
#include "resources/resource_stored.h"

namespace game {

class AttractResource final : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody> rb;
  std::string playerTag = "Player";
  eng::Ref<eng::SceneObject> player;
  float attractionSpeed = 7;    // force magnitude
  float attractionDelay = 0.5f;  // seconds of game time
  float startAttractionTime = 0;  // game time at which the pull begins

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // An item of no pile's type (the bonus crystal) is always pulled.
  bool RoverPileHasRoom() const;
  eng::Ref<ResourceStored> resourceStored_;
};

}  // namespace game
