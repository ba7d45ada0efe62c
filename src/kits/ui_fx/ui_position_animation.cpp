/*
 * Each enable rewinds to the first target and schedules a delayed start; only then does Update
 * run, taking one leg after another until the list is finished. LoadTarget copies the current
 * entry into targetPos and moveSpeed, which Update works from.
 */
#include "kits/ui_fx/ui_position_animation.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "kits/ui_fx/ui_motion.h"

namespace game {

void UIPositionAnimation::Awake() {
  rect = gameObject()->GetComponent<eng::RectTransform>();
  if (rect) defaultPos = rect->anchoredPosition;
  SetReceivesUpdate(false);
}

void UIPositionAnimation::SetStartPos(eng::vec2 pos) {
  defaultPos = pos;
  if (rect) rect->anchoredPosition = pos;
}

void UIPositionAnimation::SetPositionTarget(const eng::RectTransform* target) {
  if (targetPosList.empty() || !target) {
    eng::log::Warning("UIPositionAnimation on '" + gameObject()->name + "' has " +
                      (target ? "no target to set" : "no element to aim at") + "; its walk is unchanged");
    return;
  }
  // A leg already loaded keeps its copied goal, so this must be called before the walk reaches its
  // last entry.
  targetPosList.back().targetPos = target->anchoredPosition;
}

void UIPositionAnimation::LoadTarget() {
  if (targetPosIndex < static_cast<int>(targetPosList.size())) {
    targetPos = targetPosList[targetPosIndex].targetPos;
    moveSpeed = targetPosList[targetPosIndex].moveSpeed;
  }
}

void UIPositionAnimation::OnEnable() {
  targetPosIndex = 0;
  LoadTarget();
  SetReceivesUpdate(false);
  // A start still pending from an earlier enable would otherwise fire too early for this one.
  startTask_.Cancel();
  startTask_ = AfterRealtime(std::max(0.f, startDeley), [this] {
    // defaultPos is read when the delay ends, so a SetStartPos made during the wait still counts.
    if (rect) rect->anchoredPosition = defaultPos;
    SetReceivesUpdate(!finished());
  });
}

void UIPositionAnimation::Update() {
  if (!rect || finished()) {
    SetReceivesUpdate(false);
    return;
  }
  const eng::vec2 now = rect->anchoredPosition;
  if (motion::SamePlace(now, targetPos)) {
    ++targetPosIndex;
    LoadTarget();
    return;
  }
  rect->anchoredPosition = motion::MoveTowards(now, targetPos, moveSpeed * world().time().unscaledDeltaTime);
}

}  // namespace game
