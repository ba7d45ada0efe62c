#pragma once
// Keeps one music object alive across scene loads: the first one becomes the instance and
// survives; a later copy (the next load's) destroys itself, so the music never doubles or breaks.
#include "engine/component.h"

namespace game {

class MusicPlayer final : public eng::Component {
 public:
  static MusicPlayer* instance;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
