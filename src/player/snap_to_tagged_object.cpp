/*
 * Start and the snap flag both lead to Snap(), which looks the tag up afresh each time, so a
 * target that replaced an earlier one is found.
 */
#include "player/snap_to_tagged_object.h"

#include "engine/log.h"
#include "engine/world.h"

namespace game {

void SnapToTaggedObject::Start() { Snap(); }

void SnapToTaggedObject::Update() {
  if (!snap) return;
  // Cleared before the attempt, so a missing target costs one warning per request, not one per
  // frame.
  snap = false;
  Snap();
}

void SnapToTaggedObject::Snap() {
  snappingTarget = world().FindWithTag(snapTargetTag);
  const eng::SceneObject* target = snappingTarget.get();
  if (!target) {
    eng::log::Warning("'" + gameObject()->name + "' found nothing tagged '" + snapTargetTag + "'; it stays where it is");
    return;
  }
  eng::SceneObject* self = gameObject();
  eng::vec3 p = self->position();
  const eng::vec3 t = target->position();
  if (xSnapping) p.x = t.x + xOffset;
  if (ySnapping) p.y = t.y + yOffset;
  if (zSnapping) p.z = t.z + zOffset;
  self->SetPosition(p);
}

}  // namespace game
