/*
 * Steers an alien at a chosen part and picks another once that part is gone or switched off. Awake
 * and Start look up the motor and the mine; Update then either searches or drives, never both in
 * one frame. AlienAnimation poses the body from the animator flags set here.
 */
#include "mining/alien_ai.h"

#include <glm/geometric.hpp>
#include <limits>

#include "engine/log.h"
#include "engine/world.h"

namespace game {

void AlienAI::Awake() { motor = gameObject()->GetComponent<Motor>(); }

void AlienAI::Start() {
  mineHolder = world().FindWithTag(mineTag);
  if (!mineHolder)
    eng::log::Warning(
        "alien \"" + gameObject()->name + "\" finds no object tagged \"" + mineTag + "\"; it mines nothing",
        eng::LogAudience::Developer);
  if (!motor)
    eng::log::Warning("alien \"" + gameObject()->name + "\" has no Motor; it cannot move", eng::LogAudience::Developer);
}

void AlienAI::SetFlag(const char* name, bool value) {
  if (animator) animator->SetBool(name, value);
}

void AlienAI::Update() {
  eng::SceneObject* target = closestBlock.get();
  if (!target || !target->activeInHierarchy()) {
    FindClosestBlock();
    target = closestBlock.get();
    if (!closestBlock) SetFlag("Run", false);
    return;
  }
  const eng::vec3 self = gameObject()->position();
  const eng::vec3 goal = target->position();
  // Height is dropped, so a part above or below the alien counts as reached once the two are close
  // in x and z.
  const eng::vec3 d(goal.x - self.x, 0, goal.z - self.z);
  if (motor) {
    motor->JoystickMovement(eng::SafeNormalize(d));
    motor->RotateTowardsDirection(d);
  }
  if (glm::length(d) <= miningDistance) {
    // "Run" is left as it was; AlienAnimation lets mining win over it.
    SetFlag("Mine", true);
  } else {
    SetFlag("Run", true);
    SetFlag("Mine", false);
  }
}

void AlienAI::FindClosestBlock() {
  if (!mineHolder) return;
  const eng::vec3 self = gameObject()->position();
  float best = std::numeric_limits<float>::infinity();
  for (const auto& holder : mineHolder->children()) {
    for (const auto& block : holder->children()) {
      eng::SceneObject* firstPart = nullptr;
      for (const auto& part : block->children())
        if (part->activeInHierarchy()) {
          firstPart = part.get();
          break;
        }
      if (!firstPart) continue;
      // The squared distance is enough for ranking: offsets (3, 0, 4) and (0, 0, 6) give 25 and
      // 36, so the first wins without a square root.
      const eng::vec3 d = block->position() - self;
      const float distance = glm::dot(d, d);
      if (distance < best) {
        best = distance;
        closestBlock = firstPart;
      }
    }
  }
}

}  // namespace game
