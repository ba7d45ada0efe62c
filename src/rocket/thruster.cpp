/*
 * Plays and stops the particle effects and the trail of one rocket part; an effect that is not set
 * is skipped and the rest still run.
 */
#include "rocket/thruster.h"

#include <string>

#include "engine/log.h"
#include "engine/scene_object.h"

namespace game {

void Thruster::WarnMissing(const char* what) {
  // One flag serves all effects, so a thruster lacking several names just the first.
  if (warned_) return;
  warned_ = true;
  eng::log::Warning("thruster of '" + gameObject()->name + "' has no " + what + "; it is not shown");
}

void Thruster::StartEngine() {
  for (auto* fx : {&thrusterFX, &boostFX, &smokeFX}) {
    if (*fx)
      (*fx)->Play();
    else
      WarnMissing("particle effect");
  }
  if (trail) {
    trail->SetEnabled(true);
    trail->emitting = true;
  } else {
    WarnMissing("trail");
  }
}

void Thruster::Stop() {
  // The trail stays enabled so that its renderer sees the clear.
  if (trail) {
    trail->Clear();
    trail->emitting = false;
  }
  if (thrusterFX) thrusterFX->Stop();
}

}  // namespace game
