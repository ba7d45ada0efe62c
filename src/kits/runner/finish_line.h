#pragma once
// A trigger volume that wins the level when the first follower enters it.
#include "engine/component.h"
#include "kits/runner/runner_layers.h"

namespace game {

class FinishLine final : public eng::Component {
 public:
  int playerLayer = runner_layers::kFollower;
  bool triggered = false;

  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
