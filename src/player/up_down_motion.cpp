/*
 * Start fixes the bounds around the starting height, and Update moves along dir and turns it at
 * them.
 */
#include "player/up_down_motion.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void UpDownMotion::Start() {
  baseY = gameObject()->localPosition().y;
  maxY = baseY + std::fabs(motionOffset);
  minY = baseY - std::fabs(motionOffset);
}

void UpDownMotion::Update() {
  if (dir == 0) return;
  eng::SceneObject* self = gameObject();
  eng::vec3 p = self->localPosition();
  p.y += motionSpeed * static_cast<float>(dir) * world().deltaTime();
  // The direction is set, not negated, so a frame that is still outside the bound keeps heading
  // back in.
  if (p.y > maxY)
    dir = -1;
  else if (p.y < minY)
    dir = 1;
  self->SetLocalPosition(p);
}

}  // namespace game
