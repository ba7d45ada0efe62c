/*
 * Moves its object to the target's position plus the offset; without a target it stays where it
 * is.
 */
#include "player/keep_offset.h"

namespace game {

void KeepOffset::LateUpdate() {
  if (const eng::SceneObject* t = target.get()) gameObject()->SetPosition(t->position() + offset);
}

}  // namespace game
