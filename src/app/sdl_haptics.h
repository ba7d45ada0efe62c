#pragma once
// Haptics through SDL's first haptic device: each pattern a rumble of its own strength, length
// and envelope. Without a device (most desktops) Open says false and the game uses none.
#include "engine/haptics.h"

struct _SDL_Haptic;

namespace app {

class SdlHaptics final : public eng::Haptics {
 public:
  ~SdlHaptics() override;
  bool Open();

 protected:
  void Rumble(eng::HapticPattern pattern) override;

 private:
  _SDL_Haptic* device_ = nullptr;
  bool periodic_ = false;  // shaped effects; otherwise plain rumble pulses
  int effect_ = -1;
};

}  // namespace app
