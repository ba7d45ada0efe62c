/*
 * Plays the wired particle system on request, or logs a warning when none is set.
 */
#include "mining/particle_player.h"

#include "engine/log.h"

namespace game {

void ParticlePlayer::PlayParticle() {
  if (!particle) {
    eng::log::Warning("ParticlePlayer has no particle system to play");
    return;
  }
  particle->Play();
}

}  // namespace game
