#pragma once
// A freshly dropped item is thrown up and away from the rover on its first frame. An item with
// this component that touches the rover becomes one unit of money (the bonus crystal).
#include <string>

#include "engine/collision.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/rigidbody.h"
#include "engine/scene_object.h"

namespace game {

class ResourcePhysics final : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody> rb;
  std::string playerTag = "Player";
  eng::Ref<eng::SceneObject> player;
  float startThrowForce = 0;
  float upwardsForce = 0;
  float startTorque = 0;

  void Awake() override;
  void Start() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace game
