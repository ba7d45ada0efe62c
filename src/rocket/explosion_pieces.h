#pragma once
// The pieces of a blown-up rocket stage: on its first frame every child with a rigid body is
// thrown away from the explosion's centre and upwards with a random spin; the whole explosion
// removes itself after `lifetime` seconds of game time.
#include "engine/component.h"

namespace game {

class ExplosionPieces final : public eng::Component {
 public:
  float force = 6;       // impulse on each piece, away from the centre
  float upwards = 0.6f;  // share of the impulse added straight up
  float torque = 1;      // largest spin impulse per axis
  float lifetime = 4;    // seconds until the explosion and its pieces are removed

  void Start() override;
};

}  // namespace game
