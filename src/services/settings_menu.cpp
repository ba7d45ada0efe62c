/*
 * Keeps the two switch icons in step with the haptics and sound controllers. Start reads both
 * states, and each toggle then redraws only its own icon from the state its controller returns, so
 * no copy of the settings is held here.
 */
#include "services/settings_menu.h"

#include "core/instance.h"
#include "engine/scene_object.h"
#include "services/sfx_controller.h"
#include "services/vibration_controller.h"

namespace game {

void SettingsMenu::Start() {
  const VibrationController* haptics = Instance<VibrationController>("the settings show haptics on");
  const SFXController* sfx = Instance<SFXController>("the settings show sounds on");
  // A missing controller counts as on, so its icon still shows a definite state.
  SetIcons(!haptics || haptics->AreHapticsAllowed(), !sfx || sfx->AreSFXAllowed());
}

void SettingsMenu::SetIcons(bool haptics, bool sfx) {
  if (eng::Image* i = hapticsIcon.get()) i->sprite = haptics ? hapticsOn : hapticsOff;
  if (eng::Image* i = sfxIcon.get()) i->sprite = sfx ? sfxOn : sfxOff;
}

void SettingsMenu::ToggleMenu() {
  // `opened` flips first and is then applied to every button, so buttons that had drifted apart
  // line up again.
  opened = !opened;
  for (const auto& b : buttons)
    if (eng::SceneObject* o = b.get()) o->SetActive(opened);
}

void SettingsMenu::ToggleVibration() {
  VibrationController* haptics = Instance<VibrationController>("the haptics switch does nothing");
  if (!haptics) return;
  const bool on = haptics->ToggleHaptics();
  if (eng::Image* i = hapticsIcon.get()) i->sprite = on ? hapticsOn : hapticsOff;
}

void SettingsMenu::ToggleSFX() {
  SFXController* sfx = Instance<SFXController>("the sound switch does nothing");
  if (!sfx) return;
  const bool on = sfx->ToggleSFX();
  if (eng::Image* i = sfxIcon.get()) i->sprite = on ? sfxOn : sfxOff;
}

}  // namespace game
