#pragma once
// A dropped item that lies unclaimed sinks into the ground and goes: `lifetime` seconds of game
// time after it appeared, an item still loose on its own body (not in a pile, not flying to
// one) stops taking part in physics, sinks by `depth` over `sinkTime` and is destroyed. A long
// session then keeps a bounded number of loose bodies, however many lumps the rover leaves
// behind on full piles or out of its reach.
#include "engine/component.h"
#include "engine/tasks.h"

namespace game {

class SinkResource final : public eng::Component {
 public:
  float lifetime = 45;   // seconds of game time from its appearance; 0 or less: never
  float sinkTime = 1;    // seconds
  float depth = 0.5f;    // metres below where it lay

  void Start() override;

 private:
  void Sink();
  eng::TaskHandle task_;
};

}  // namespace game
