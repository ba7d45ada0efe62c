/*
 * The two callbacks share MovementDirection() and differ in how they apply it: FixedUpdate writes
 * the result into the body's velocity, LateUpdate adds it to the position. usePhysicsStep decides
 * which one acts, so the object is not moved twice.
 */
#include "player/move.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void Move::Awake() { rb = gameObject()->GetComponent<eng::Rigidbody>(); }

eng::vec3 Move::MovementDirection() const {
  const eng::SceneObject* self = gameObject();
  const eng::vec3 d = localDirection ? self->forward() * direction.z + self->right() * direction.x + self->up() * direction.y
                                     : direction;
  return eng::SafeNormalize(d);
}

void Move::FixedUpdate() {
  if (!doMove || !usePhysicsStep) return;
  eng::Rigidbody* body = rb.get();
  if (!body) {
    if (!warned_) eng::log::Warning("Move on '" + gameObject()->name + "' has no rigid body; it does not move in physics steps");
    warned_ = true;
    return;
  }
  const eng::vec3 wanted = MovementDirection() * movementSpeed;
  eng::vec3 v = body->velocity();
  // With a wanted velocity of (0, 0, 4), a body moving at (1, -3, 0) goes on at (1, -3, 4).
  for (int axis = 0; axis < 3; ++axis)
    if (wanted[axis] != 0) v[axis] = wanted[axis];
  body->SetVelocity(v);
}

void Move::LateUpdate() {
  if (!doMove || usePhysicsStep) return;
  eng::SceneObject* self = gameObject();
  self->SetPosition(self->position() + MovementDirection() * movementSpeed * world().deltaTime());
}

}  // namespace game
