/*
 * Asks for the win on the first entry from the player layer and ignores later ones.
 */
#include "kits/runner/finish_line.h"

#include "core/game_manager.h"
#include "core/instance.h"
#include "engine/collider.h"
#include "engine/scene_object.h"

namespace game {

void FinishLine::OnTriggerEnter(eng::Collider* other) {
  if (!other || other->gameObject()->layer() != playerLayer || triggered) return;
  if (GameManager* gm = Instance<GameManager>("the finish line does not win the level")) gm->Win();
  // Set even if no manager was found.
  triggered = true;
}

}  // namespace game
