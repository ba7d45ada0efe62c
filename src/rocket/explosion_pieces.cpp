/*
 * Pushes the child bodies apart once with impulses, then leaves them to physics until a timer
 * destroys the parent object.
 */
#include "rocket/explosion_pieces.h"

#include "engine/math.h"
#include "engine/rigidbody.h"
#include "engine/world.h"

namespace game {

void ExplosionPieces::Start() {
  eng::SceneObject* self = gameObject();
  eng::Random& random = world().random();
  for (const auto& child : self->children()) {
    auto* rb = child->GetComponent<eng::Rigidbody>();
    if (!rb) continue;
    // A piece at the very centre flies straight up rather than nowhere.
    const eng::vec3 away = eng::SafeNormalize(child->position() - self->position());
    // Normalising again keeps the upward share from strengthening the push: (1, 0, 0) with upwards
    // 0.6 becomes about (0.86, 0.51, 0) before force is applied.
    rb->AddForce(force * eng::SafeNormalize(away + eng::vec3(0, upwards, 0)), eng::ForceMode::Impulse);
    rb->AddTorque(torque * eng::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)),
                  eng::ForceMode::Impulse);
  }
  After(lifetime, [this] { world().Destroy(gameObject()); });
}

}  // namespace game
