#pragma once
// The win confetti: a list of particle systems started together.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render_data.h"

namespace game {

class UIConfetti final : public eng::Component {
 public:
  static UIConfetti* instance;

  std::vector<eng::Ref<eng::ParticleSystem>> confettiParticles;

  void PlayConfetti();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
