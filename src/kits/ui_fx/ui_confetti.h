#pragma once
// The win confetti: a list of particle systems started together. The game's win plays it
// through the core's WinConfetti face.
#include <vector>

#include "core/win_confetti.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render_data.h"

namespace game {

class UIConfetti final : public eng::Component, public WinConfetti {
 public:
  static UIConfetti* instance;

  std::vector<eng::Ref<eng::ParticleSystem>> confettiParticles;

  void PlayConfetti() override;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
