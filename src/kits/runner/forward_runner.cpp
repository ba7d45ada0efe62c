/*
 * Advances the object's z once per frame while the game state is Play; without a GameManager it
 * stands still.
 */
#include "kits/runner/forward_runner.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void ForwardRunner::Update() {
  const GameManager* gm = GameManager::instance;
  if (!gm || gm->CurrentGameState() != GameState::Play) return;
  eng::vec3 p = gameObject()->position();
  if (p.z >= endZ) return;
  // The clamp lands exactly on endZ, so a long frame cannot overshoot it.
  p.z = std::min(endZ, p.z + speed * world().deltaTime());
  gameObject()->SetPosition(p);
}

}  // namespace game
