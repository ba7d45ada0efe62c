/*
 * Redraws the x coordinate once in Start and writes the whole position back.
 */
#include "kits/stacking/randomize_x_position.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void RandomizeXPosition::Start() {
  eng::vec3 p = gameObject()->position();
  p.x = world().random().Range(minX, maxX);
  gameObject()->SetPosition(p);
}

}  // namespace game
