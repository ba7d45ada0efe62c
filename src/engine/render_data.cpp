/*
 * Switches particle playback on and off; Play counts even during playback.
 */
#include "engine/render_data.h"

namespace eng {

void ParticleSystem::Play() {
  playing_ = true;
  ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

}  // namespace eng
