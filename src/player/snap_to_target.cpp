/*
 * The reference doubles as the request: resetting it after the copy ends the effect.
 */
#include "player/snap_to_target.h"

namespace game {

void SnapToTarget::Update() {
  const eng::SceneObject* target = snapTo.get();
  if (!target) return;
  gameObject()->SetPositionAndRotation(target->position(), target->rotation());
  snapTo.reset();
}

}  // namespace game
