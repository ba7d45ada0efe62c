/*
 * Builds a ray origin from the object's or the world's axes, casts from there and keeps the result
 * until the next call.
 */
#include "kits/runner/detector.h"

#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/world.h"

namespace game {

void Detector::Detect() {
  const eng::SceneObject* o = gameObject();
  const eng::vec3 right = useGlobalDirection ? eng::vec3(1, 0, 0) : o->right();
  const eng::vec3 up = useGlobalDirection ? eng::vec3(0, 1, 0) : o->up();
  const eng::vec3 forward = useGlobalDirection ? eng::vec3(0, 0, 1) : o->forward();
  eng::vec3 dir = right * checkDirX + up * checkDirY + forward * checkDirZ;
  // Normalizing a zero vector would give NaN; a zero direction casts from above the object itself.
  dir = glm::length(dir) > 0 ? glm::normalize(dir) : eng::vec3(0);
  // With the default fields the ray starts one unit forward and half a unit up.
  const eng::vec3 from = o->position() + dir * checkDistance + eng::vec3(0, 0.5f, 0);
  eng::RaycastHit hit;
  const eng::PhysicsWorld* physics = world().GetSystem<eng::PhysicsWorld>();
  objectDetected = physics && rayLength > 0 && physics->Raycast(from, rayDirection, rayLength, &hit, objectLayer);
  detectedGO = objectDetected && hit.collider ? hit.collider->gameObject() : nullptr;
}

}  // namespace game
