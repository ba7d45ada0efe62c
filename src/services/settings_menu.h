#pragma once
// The in-game settings panel: a gear that opens and closes the sound and haptics switches, each
// with an icon that shows whether it is on. The switches are stored by their controllers at once.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/ref.h"

namespace game {

class SettingsMenu final : public eng::Component {
 public:
  std::vector<eng::Ref<eng::SceneObject>> buttons;  // shown while open
  bool opened = false;
  eng::Ref<eng::Image> hapticsIcon;
  std::string hapticsOn = "haptics_on", hapticsOff = "haptics_off";
  eng::Ref<eng::Image> sfxIcon;
  std::string sfxOn = "sound_on", sfxOff = "sound_off";

  void ToggleMenu();
  void ToggleVibration();
  void ToggleSFX();

  void Start() override;

 private:
  void SetIcons(bool haptics, bool sfx);
};

}  // namespace game
