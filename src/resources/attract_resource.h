#pragma once
// Pulls a dropped item towards the rover with a constant force, after a short delay, while the
// rover's pile of the item's type has room: an item that cannot be collected is left to rest.
// An item the pull holds still (pressed against a wall or into a pit) is let rest too, so it can
// sleep, until the pull's direction turns or something moves it.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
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

  // Below this speed for this long under the pull, an item counts as held still.
  static constexpr float kStillSpeed = 0.05f;   // m/s
  static constexpr float kStillTime = 0.5f;     // s
  // A resting item is pulled again once the pull turns by more than about 15 degrees, or it has
  // been moved this far from where it came to rest.
  static constexpr float kRetryTurnCos = 0.966f;
  static constexpr float kRetryMove = 0.25f;  // m

  void Awake() override;
  void Start() override;
  void Update() override;

  bool resting() const { return resting_; }

 private:
  // An item of no pile's type (the bonus crystal) is always pulled.
  bool RoverPileHasRoom() const;
  // True while the pull should stay off because it cannot move the item.
  bool HeldStill(eng::vec3 at, eng::vec3 towards);

  eng::Ref<ResourceStored> resourceStored_;
  float stillFor_ = 0;  // seconds pulled without moving
  bool resting_ = false;
  eng::vec3 restAt_{0};
  eng::vec3 restTowards_{0};
};

}  // namespace game
