/*
 * Replays the leader's path late and smoothly. SetTargetPos queues places with their due times;
 * each FixedUpdate first takes over those that are due, then moves a fraction of the way to the
 * current target and turns the body by the sideways distance left.
 */
#include "kits/runner/formation_entity.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "kits/runner/formation_manager.h"

namespace game {

void FormationEntity::Start() {
  normalScale = gameObject()->localScale();
  gameObject()->SetLocalScale(eng::vec3(0));
  if (auto* tweens = world().GetSystem<eng::TweenSystem>()) tweens->Scale(gameObject(), normalScale, scaleUpSpeed);
  gameObject()->SetPosition(targetPos);
}

void FormationEntity::SetTargetPos(eng::vec3 pos, float lag) {
  nextTargetPos = pos;
  pending_.emplace_back(world().time().time + std::max(0.0f, lag), pos);
}

void FormationEntity::TakeDueTargets() {
  // Lags only grow along the rows, so the queue is in due order but for a lag that shrank.
  const double now = world().time().time + eng::Tween::kTimeEpsilon;
  // Several targets may fall due in one step; the last one taken wins.
  while (!pending_.empty() && pending_.front().first <= now) {
    targetPos = pending_.front().second;
    pending_.pop_front();
  }
}

void FormationEntity::FixedUpdate() {
  TakeDueTargets();
  eng::SceneObject* o = gameObject();
  const float step = world().deltaTime();
  eng::vec3 p = o->position();
  // Height is not followed: the target takes the follower's own y, so the step below changes only
  // x and z.
  targetPos.y = p.y;
  // At rate 10 and a step of 0.02 it covers 0.2 of the distance; the clamp prevents overshooting
  // on long steps.
  p += (targetPos - p) * std::clamp(swerveSpeed * step, 0.0f, 1.0f);
  o->SetPosition(p);

  const float d = targetPos.x - p.x;
  targetRotY = d > 0.1f ? rightSwerveRotY : (d < -0.1f ? leftSwerveRotY : noSwerveRotY);
  // Truncation counts a difference below one degree as none, and the turn stops there.
  const float diff = std::trunc(targetRotY - currentRotY);
  if (diff != 0) currentRotY += (diff > 0 ? 1.0f : -1.0f) * rotationSpeed * step;
  SetRotation();
}

void FormationEntity::SetRotation() {
  const eng::vec3 e = gameObject()->localEulerAngles();
  gameObject()->SetLocalEulerAngles({e.x, currentRotY, e.z});
}

void FormationEntity::DestroyEntity() {
  pending_.clear();
  if (FormationManager* manager = formationManager.get()) manager->Remove(this);
}

void FormationEntity::OnDisable() { pending_.clear(); }

}  // namespace game
