/*
 * Switches the bones between kinematic and simulated, with the character's collision volume in the
 * opposite state; Start applies the held state.
 */
#include "kits/runner/ragdoll_setup.h"

namespace game {

void RagdollSetup::StartRagdoll() {
  SetRagdoll(true);
  if (animator) animator->SetEnabled(false);
}

void RagdollSetup::SetRagdoll(bool on) {
  on_ = on;
  if (characterCollisionVolume) characterCollisionVolume->SetEnabled(!on);
  for (const auto& ref : bones) {
    eng::Rigidbody* bone = ref.get();
    if (!bone) continue;
    bone->SetKinematic(!on);
    bone->SetUseGravity(on);
    if (on) {
      // The bones begin their fall from rest, without any speed left from before.
      bone->SetVelocity(eng::vec3(0));
      bone->SetAngularVelocity(eng::vec3(0));
    }
  }
}

}  // namespace game
