#pragma once
// Pulls a dropped item towards the rover with a constant force, after a short delay.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/rigidbody.h"
#include "engine/scene_object.h"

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
};

}  // namespace game
