#include "kits/runner/hazard.h"

#include "core/game_manager.h"
#include "core/instance.h"
#include "engine/collider.h"
#include "engine/scene_object.h"

namespace game {

void Hazard::OnTriggerEnter(eng::Collider* other) {
  if (!other || other->gameObject()->layer() != playerLayer) return;
  // Every entry asks; the game keeps the first end of the level.
  if (GameManager* gm = Instance<GameManager>("a hazard does not end the level")) gm->GameOver();
}

}  // namespace game
