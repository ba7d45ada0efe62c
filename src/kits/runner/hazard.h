#pragma once
// A trigger volume that ends the level with a game over when a follower enters it.
#include "engine/component.h"
#include "kits/runner/runner_layers.h"

namespace game {

class Hazard final : public eng::Component {
 public:
  int playerLayer = runner_layers::kFollower;

  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
