/*
 * A press stores startPos, and held frames measure the drag from there until TrySwipe makes a
 * step; moved then blocks further steps until the next press.
 */
#include "player/swipe.h"

#include <cmath>

#include "engine/log.h"
#include "engine/world.h"
#include "player/pointer_over_interface.h"

namespace game {

void Swipe::Update() {
  const eng::Input& input = world().input();
  if (IsPointerOverInterface(world())) return;
  if (input.GetMouseButtonDown(0)) {
    startPos = input.mousePosition();
    moved = false;
  } else if (input.GetMouseButton(0) && !moved) {
    endPos = input.mousePosition();
    TrySwipe();
  }
}

void Swipe::TrySwipe() {
  if (!motor) {
    if (!warnedNoMotor_) eng::log::Warning("Swipe has no Motor to drive");
    warnedNoMotor_ = true;
    return;
  }
  // Screen y becomes world z. A drag of (8, 9) is about 12 pixels long, enough for the default
  // minimum, and steps along +z because 9 exceeds 8.
  const eng::vec3 d(endPos.x - startPos.x, 0, endPos.y - startPos.y);
  if (glm::length(d) < minSwipeDistance) return;
  eng::vec3 direction;
  if (std::fabs(d.x) > std::fabs(d.z))
    direction = d.x > 0 ? eng::vec3(1, 0, 0) : eng::vec3(-1, 0, 0);
  else
    direction = d.z > 0 ? eng::vec3(0, 0, 1) : eng::vec3(0, 0, -1);
  motor->SwipeMovement(direction, moveDistance);
  moved = true;
}

}  // namespace game
