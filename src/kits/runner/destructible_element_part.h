#pragma once
// A fragment of a DestructibleElement: a follower's touch breaks it and the fragments around
// it; a broken fragment falls free, is pushed away from the touch, shrinks and disappears.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "kits/runner/runner_layers.h"

namespace eng {
class Collider;
}

namespace game {

class DestructibleElement;

class DestructibleElementPart final : public eng::Component {
 public:
  static constexpr float kShrinkSeconds = 1;

  eng::Ref<DestructibleElement> destructibleElement;
  int collisionLayer = runner_layers::kFollower;  // layer of what breaks it
  bool hit = false;                               // touched directly
  eng::Ref<eng::Collider> meshCollisionVolume;    // its own trigger volume, found on creation
  int hazardLayer = runner_layers::kFragment;     // layer of the fragments
  float destructRadius = 0.5f;
  float destructForce = 10;
  float destructUpwardModifier = 1;
  eng::vec3 collisionPos{0};

  void SetParent(DestructibleElement* element);
  // Breaks the fragment from `center`, unless it was touched directly.
  void Destruct(eng::vec3 center);
  // What a touch of `toucher` (at its position) does.
  void Touch(const eng::SceneObject* toucher);

  void Awake() override;
  void OnTriggerEnter(eng::Collider* other) override;

 private:
  void Break(eng::vec3 center);
};

}  // namespace game
