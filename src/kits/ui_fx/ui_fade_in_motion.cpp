/*
 * OnEnable displaces the element and turns updates on; Update steps it home and turns them off
 * again on arrival.
 */
#include "kits/ui_fx/ui_fade_in_motion.h"

#include "engine/scene_object.h"
#include "engine/world.h"
#include "kits/ui_fx/ui_motion.h"

namespace game {

void UIFadeInMotion::Awake() {
  rect = gameObject()->GetComponent<eng::RectTransform>();
  if (rect) uiPosition = rect->anchoredPosition;
}

void UIFadeInMotion::OnEnable() {
  if (rect) rect->anchoredPosition = uiPosition + startOffset;
  SetReceivesUpdate(rect.get() != nullptr);
}

void UIFadeInMotion::Update() {
  const eng::vec2 now = rect ? rect->anchoredPosition : uiPosition;
  if (!rect || motion::SamePlace(now, uiPosition)) {
    SetReceivesUpdate(false);
    return;
  }
  // A step longer than the remaining distance lands exactly on uiPosition, so the next Update
  // detects the arrival.
  rect->anchoredPosition = motion::MoveTowards(now, uiPosition, motionSpeed * world().time().unscaledDeltaTime);
}

}  // namespace game
