/*
 * Starts the listed particle systems on request, skipping empty references; instance points to the
 * component that woke last.
 */
#include "core/ui_confetti.h"

namespace game {

UIConfetti* UIConfetti::instance = nullptr;

void UIConfetti::Awake() { instance = this; }

void UIConfetti::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UIConfetti::PlayConfetti() {
  for (auto& particles : confettiParticles)
    if (particles) particles->Play();
}

}  // namespace game
