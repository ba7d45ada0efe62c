/*
 * Strips an item in two passes, first switching the parts off and then destroying them, so no part
 * still acts on an item that has already lost another. A part the item lacks is skipped, so an
 * already stripped item passes through unchanged.
 */
#include "resources/remove_resource_physics.h"

#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "resources/attract_resource.h"
#include "resources/resource_physics.h"

namespace game {

void RemoveResourcePhysics::RemovePhysics() {
  eng::SceneObject* item = gameObject();
  eng::World& w = world();
  auto* physics = item->GetComponent<ResourcePhysics>();
  auto* attract = item->GetComponent<AttractResource>();
  auto* rb = item->GetComponent<eng::Rigidbody>();
  auto* box = item->GetComponent<eng::BoxCollider>();
  if (physics) physics->SetEnabled(false);
  if (attract) attract->SetEnabled(false);
  if (rb) rb->SetKinematic(true);
  if (box) box->SetEnabled(false);
  if (physics) w.Destroy(physics);
  if (attract) w.Destroy(attract);
  if (rb) w.Destroy(rb);
  if (box) w.Destroy(box);
}

}  // namespace game
