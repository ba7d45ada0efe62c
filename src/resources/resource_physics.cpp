/*
 * Awake finds the item's body, and Start finds the rover by tag and gives the item a single
 * impulse. From then on only a contact with that tag matters: it destroys the item and pays out.
 */
#include "resources/resource_physics.h"

#include "core/instance.h"
#include "core/money_manager.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/world.h"
#include "resources/transition_resource.h"
#include "services/sfx_controller.h"

namespace game {

void ResourcePhysics::Awake() { rb = gameObject()->GetComponent<eng::Rigidbody>(); }

void ResourcePhysics::Start() {
  player = world().FindWithTag(playerTag);
  if (!rb || !player) {
    eng::log::Warning(std::string("item '") + gameObject()->name + "' has no " + (rb ? "rover" : "rigid body") +
                      " to be thrown from");
    return;
  }
  // Despite its name this points from the item to the rover, so the next line subtracts it. With
  // the rover along +x, upwardsForce 3 and startThrowForce 2, the impulse is 2 * (-1, 3, 0) = (-2,
  // 6, 0).
  const eng::vec3 away = eng::SafeNormalize(player->position() - gameObject()->position());
  rb->AddForce(startThrowForce * (upwardsForce * eng::vec3(0, 1, 0) - away), eng::ForceMode::Impulse);
  rb->AddTorque(eng::vec3(1) * world().random().Value() * startTorque, eng::ForceMode::Impulse);
}

void ResourcePhysics::OnCollisionEnter(const eng::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag(playerTag)) return;
  eng::SceneObject* self = gameObject();
  // A second contact in the same step must not pay twice; an item on a pile is cargo, not money.
  if (self->destroyPending()) return;
  if (const auto* transition = self->GetComponent<TransitionResource>(); transition && transition->IsHeld()) return;
  // Destroyed before paying, so the pending check above stops the next contact. Sound, score and
  // wallet are looked up separately; a missing one does not hold back the others.
  world().Destroy(self);
  if (SFXController* sfx = Instance<SFXController>("the \"Bonus\" sound is not played")) sfx->PlaySound("Bonus");
  if (UIManager::instance) UIManager::instance->Score();
  if (MoneyManager* wallet = Instance<MoneyManager>("collected crystals pay nothing")) wallet->ChangeMoney(1);
}

}  // namespace game
