#pragma once
// The break-apart of a block visual: on the next frame every piece (direct child) is switched
// on, blown out from the visual's centre with a random spin and shrunk to nothing.
//
// The pieces fly by this component's own step (a push that fades with the distance from the
// centre, gravity, landing on the ground below the visual), not through the physics world:
// bodies joining the physics world during play change the order in which it treats every other
// contact, so each break-apart would change where the game's lumps land.
#include <vector>

#include "engine/component.h"
#include "engine/ease.h"
#include "engine/math.h"

namespace game {

class DestructibleBlock final : public eng::Component {
 public:
  float explosionForce = 0;   // speed given to a piece at the centre, units per second
  float explosionRadius = 0;  // scene units; the push fades to nothing there (0: full everywhere)
  float upwardsForce = 0;     // how far below the centre the push comes from, throwing pieces up
  float torque = 0;           // largest spin per axis, degrees per second
  float scaleDownTime = 0;    // seconds of the shrink of each piece
  eng::Ease scalingEase = eng::Ease::InOutSine;
  float groundDepth = 0;  // how far below the visual's origin the pieces land
  float gravity = 9.81f;  // units per second squared

  // Starts the break-apart on the next frame. Public for scene-wired events.
  void DestroyBlock();
  // Stops the pieces where they are (a restart of the visual puts them back).
  void StopPieces();

  void Awake() override;
  void Update() override;

 private:
  struct Flight {
    eng::vec3 velocity{0};
    eng::vec3 spin{0};  // degrees per second about the piece's own axes
    bool landed = false;
  };
  void BreakApart();
  std::vector<Flight> flights_;
  float groundY_ = 0;
};

}  // namespace game
