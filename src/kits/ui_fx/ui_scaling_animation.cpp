/*
 * Steps the object's scale towards the current list entry and moves on to the next once it is
 * reached. Awake must have stored the default scale before OnEnable restores it.
 */
#include "kits/ui_fx/ui_scaling_animation.h"

#include "engine/scene_object.h"
#include "engine/world.h"
#include "kits/ui_fx/ui_motion.h"

namespace game {

void UIScalingAnimation::Awake() {
  rect = gameObject()->GetComponent<eng::RectTransform>();
  defaultScale = gameObject()->localScale();
}

void UIScalingAnimation::LoadTarget() {
  if (targetScaleIndex < static_cast<int>(targetScaleList.size())) {
    targetScale = targetScaleList[targetScaleIndex].targetScale;
    scalingSpeed = targetScaleList[targetScaleIndex].scalingSpeed;
  }
}

void UIScalingAnimation::OnEnable() {
  targetScaleIndex = 0;
  LoadTarget();
  gameObject()->SetLocalScale(defaultScale);
  // An empty list is finished from the outset, so no updates are requested.
  SetReceivesUpdate(!finished());
}

void UIScalingAnimation::Update() {
  if (finished()) {
    SetReceivesUpdate(false);
    return;
  }
  eng::SceneObject* self = gameObject();
  const eng::vec3 now = self->localScale();
  // Reaching a scale uses up a frame: the next entry is loaded now and its first step follows in
  // the next Update.
  if (motion::SamePlace(now, targetScale)) {
    ++targetScaleIndex;
    LoadTarget();
    return;
  }
  self->SetLocalScale(motion::MoveTowards(now, targetScale, scalingSpeed * world().time().unscaledDeltaTime));
}

}  // namespace game
