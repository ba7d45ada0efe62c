/*
 * Turns a back key press into a click on the first usable button in its list.
 */
#include "core/back_key.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void BackKey::Update() {
  const eng::Input& input = world().input();
  if (std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return input.GetKeyDown(k); })) return;
  for (const eng::Ref<eng::Button>& ref : buttons) {
    eng::Button* button = ref.get();
    if (!button || !button->interactable || !button->isActiveAndEnabled()) continue;
    button->onClick.Invoke();
    // Stopping here keeps a button that this click just revealed from being pressed too.
    return;
  }
}

}  // namespace game
