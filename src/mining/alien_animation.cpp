/*
 * Turns the two flags into weights that scale sine waves. Update eases the weights and advances
 * both phases before it poses the legs, body and arm. Start has to record the body's rest position
 * first, since the bob is added to it.
 */
#include "mining/alien_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace game {

namespace {

constexpr float kTurn = 6.28318531f;  // one full cycle of a phase, in radians

// Stops at the target instead of overshooting: from 0 to 1 with step 0.4 it gives 0.4, 0.8, 1.
float Toward(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

void Pitch(eng::SceneObject* o, float degrees) {
  if (o) o->SetLocalEulerAngles({degrees, 0, 0});
}

}  // namespace

void AlienAnimation::Start() {
  if (body) bodyRest_ = body->localPosition();
}

void AlienAnimation::Update() {
  const float dt = world().deltaTime();
  const bool running = animator && animator->GetBool("Run");
  const bool mining = animator && animator->GetBool("Mine");
  // Mining wins: an alien pressed against its part keeps its feet still.
  run_ = Toward(run_, running && !mining ? 1.0f : 0.0f, blendRate * dt);
  mine_ = Toward(mine_, mining ? 1.0f : 0.0f, blendRate * dt);
  // Wrapping keeps the phase small, so the sine stays precise however long the scene runs.
  stride_ = std::fmod(stride_ + strideRate * dt, kTurn);
  hammer_ = std::fmod(hammer_ + mineRate * dt, kTurn);

  const float swing = std::sin(stride_) * legSwing * run_;
  Pitch(leftLeg.get(), swing);
  Pitch(rightLeg.get(), -swing);
  // The absolute sine lifts the body twice per stride cycle, once for each leg's forward swing.
  const float bob = std::abs(std::sin(stride_)) * bobHeight * run_ + std::abs(std::sin(hammer_)) * bobHeight * 0.4f * mine_;
  if (body) body->SetLocalPosition(bodyRest_ + eng::vec3(0, bob, 0));
  Pitch(drillArm.get(), std::sin(hammer_) * armSwing * mine_);
}

}  // namespace game
