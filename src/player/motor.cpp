#include "player/motor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr float kSwipeSeconds = 0.5f;
}  // namespace

void Motor::Awake() {
  rb = gameObject()->GetComponent<eng::Rigidbody>();
  // Only the motor turns the object. Sliding over the ground, the contacts leave a spin in a
  // free body; the motor's turns hide it while it steers, and once the steering stops it would
  // swing the object round by itself.
  if (eng::Rigidbody* body = rb.get()) body->SetConstraints(body->constraints() | eng::kFreezeRotation);
}

eng::Rigidbody* Motor::Body() {
  if (eng::Rigidbody* body = rb.get()) return body;
  if (!warnedNoBody_) {
    warnedNoBody_ = true;
    eng::log::Warning("Motor on \"" + gameObject()->name + "\" has no rigid body; it cannot move");
  }
  return nullptr;
}

void Motor::JoystickMovement(eng::vec3 dir) {
  if (eng::Rigidbody* body = Body()) body->SetVelocity(dir * speed);
}

void Motor::SlideMovement(eng::vec3 dir) {
  if (eng::Rigidbody* body = Body()) body->SetVelocity(body->velocity() + dir * speed);
}

void Motor::SwipeMovement(eng::vec3 dir, float distance) {
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!tweens) {
    eng::log::Warning("Motor has no tween service; the swipe step is not made");
    return;
  }
  eng::SceneObject* self = gameObject();
  tweens->Move(self, self->position() + dir * distance, kSwipeSeconds);
}

void Motor::RotateTowardsDirection(eng::vec3 dir) {
  eng::SceneObject* self = gameObject();
  // An object under no parent turns as its local rotation says. Read so, the world pose the
  // physics step left stale is computed once, after the turn, rather than again for it.
  const eng::vec3 current = (self->parent() ? self->rotation() : self->localRotation()) * eng::vec3(0, 0, 1);
  const float maxRadians = rotationSpeed * world().deltaTime();
  const eng::vec3 target = eng::SafeNormalize(dir);
  eng::vec3 turned;
  const float cosine = glm::dot(current, target);
  if (cosine < -0.9999f && std::fabs(current.y) < 0.9f && maxRadians < std::acos(std::max(cosine, -1.0f))) {
    // Exactly opposite: any axis would do for the vector maths, and a level one would pitch the
    // rover nose up; turn about the vertical as every other turn does. A turn allowance that
    // covers the whole angle ends on the target, as below.
    turned = glm::angleAxis(maxRadians, eng::vec3(0, 1, 0)) * current;
  } else {
    turned = eng::RotateTowards(current, target, maxRadians, 0);
  }
  self->SetRotation(eng::LookRotation(turned, eng::vec3(0, 1, 0)));
}

}  // namespace game
