/*
 * Polls the animator's trigger each frame until it is set, then opens the leaves once and stops
 * its own updates.
 */
#include "kits/runner/swing_open.h"

#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

void SwingOpen::Update() {
  if (opened || !animator || !animator->ConsumeTrigger(triggerName)) return;
  opened = true;
  auto* tweens = world().GetSystem<eng::TweenSystem>();
  for (const Leaf& leaf : leaves) {
    if (!leaf.pivot) continue;
    // The x and z angles are kept, so a tilted leaf changes in yaw alone. Without a tween system
    // it snaps open.
    const eng::vec3 e = leaf.pivot->localEulerAngles();
    if (tweens)
      tweens->RotateLocal(leaf.pivot.get(), eng::vec3(e.x, leaf.openYaw, e.z), swingTime).SetEase(eng::Ease::OutBack);
    else
      leaf.pivot->SetLocalEulerAngles({e.x, leaf.openYaw, e.z});
  }
  SetReceivesUpdate(false);
}

}  // namespace game
