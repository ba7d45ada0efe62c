#pragma once
// Marks a part as touched by an alien miner (a solid contact with an object on alienLayer).
// A plain flag: the end of any one such contact clears it.
#include "core/layers.h"
#include "engine/collision.h"
#include "engine/component.h"

namespace game {

class AlienMining final : public eng::Component {
 public:
  int alienLayer = layers::kAlien;
  bool alienIsMining = false;

  bool IsAlienMining() const { return alienIsMining; }

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;
};

}  // namespace game
