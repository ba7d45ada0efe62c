#include "mining/destructible_block.h"

#include "engine/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

void DestructibleBlock::DestroyBlock() {
  NextFrame([this] { BreakApart(); });
}

void DestructibleBlock::BreakApart() {
  eng::SceneObject* self = gameObject();
  const eng::vec3 centre = self->position();
  eng::Random& random = world().random();
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  for (const auto& child : self->children()) {
    eng::SceneObject* piece = child.get();
    piece->SetActive(true);
    if (auto* rb = piece->GetComponent<eng::Rigidbody>()) {
      rb->SetKinematic(false);
      rb->WakeUp();
      rb->AddExplosionForce(explosionForce, centre, explosionRadius, upwardsForce, eng::ForceMode::Impulse);
      const eng::vec3 spin{random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f)};
      rb->AddTorque(spin * torque, eng::ForceMode::Impulse);
    }
    if (tweens) tweens->Scale(piece, eng::vec3(0), scaleDownTime).SetEase(scalingEase);
  }
}

}  // namespace game
