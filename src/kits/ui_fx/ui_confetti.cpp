/*
 * The last instance to awake takes both static pointers; on destruction each is cleared only if it
 * still points here, so a successor stays registered.
 */
#include "kits/ui_fx/ui_confetti.h"

namespace game {

UIConfetti* UIConfetti::instance = nullptr;

void UIConfetti::Awake() {
  instance = this;
  WinConfetti::instance = this;
}

void UIConfetti::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (WinConfetti::instance == this) WinConfetti::instance = nullptr;
}

void UIConfetti::PlayConfetti() {
  for (auto& particles : confettiParticles)
    if (particles) particles->Play();
}

}  // namespace game
