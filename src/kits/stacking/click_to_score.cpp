/*
 * Keeps a real-time clock since the last pop-up and, while the pointer is held past the cooldown,
 * creates the next one under this object.
 */
#include "kits/stacking/click_to_score.h"

#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace game {

void ClickToScore::Update() {
  // The clock also runs while nothing is pressed, so a press after a long pause is answered at
  // once.
  time += world().time().unscaledDeltaTime;
  const eng::Input& input = world().input();
  // The epsilon accepts a sum of frame times that falls a rounding error short of the cooldown.
  if (!input.GetMouseButton() || time + eng::Tween::kTimeEpsilon < cooldown) return;
  time = 0;
  if (!scorePopUp) {
    eng::log::WarningOnce(this, "ClickToScore has no pop-up template; a tap shows nothing");
    return;
  }
  eng::SceneObject* popUp = world().Instantiate(scorePopUp, gameObject());
  if (auto* rect = popUp->GetComponent<eng::RectTransform>())
    rect->SetScreenPosition(input.mousePosition());
  else
    eng::log::WarningOnce(this, "ClickToScore's pop-up is no interface element; it stays where it was made");
}

}  // namespace game
