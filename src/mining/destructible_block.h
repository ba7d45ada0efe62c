#pragma once
// The break-apart of a block visual: on the next frame every piece (direct child) is switched
// on, blown out from the visual's centre with a random spin and shrunk to nothing.
#include "engine/component.h"
#include "engine/ease.h"

namespace game {

class DestructibleBlock final : public eng::Component {
 public:
  float explosionForce = 0;   // impulse on each piece
  float explosionRadius = 0;  // scene units; 0 pushes with full strength at any distance
  float upwardsForce = 0;     // how far below the centre the push comes from
  float torque = 0;           // largest spin impulse per axis
  float scaleDownTime = 0;    // seconds of the shrink of each piece
  eng::Ease scalingEase = eng::Ease::InOutSine;

  // Starts the break-apart on the next frame. Public for scene-wired events.
  void DestroyBlock();

 private:
  void BreakApart();
};

}  // namespace game
