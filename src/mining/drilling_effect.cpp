#include "mining/drilling_effect.h"

#include "engine/world.h"

namespace game {

// Only ticks between a drilling frame and the moment the particles stop.
void DrillingEffect::Awake() { SetReceivesUpdate(false); }

void DrillingEffect::StartDrilling() {
  lastTriggered = static_cast<float>(world().time().time);
  if (drillingParticleEffect && !drillingParticleEffect->isPlaying()) drillingParticleEffect->Play();
  SetReceivesUpdate(true);
}

void DrillingEffect::Update() {
  if (static_cast<float>(world().time().time) - lastTriggered < stopAfter) return;
  if (drillingParticleEffect && drillingParticleEffect->isPlaying()) drillingParticleEffect->Stop();
  SetReceivesUpdate(false);
}

}  // namespace game
