#pragma once
// Starts a particle system from a scene-wired event.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render_data.h"

namespace game {

class ParticlePlayer final : public eng::Component {
 public:
  eng::Ref<eng::ParticleSystem> particle;

  void PlayParticle();
};

}  // namespace game
