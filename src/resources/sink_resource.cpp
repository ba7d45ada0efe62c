/*
 * Start schedules one Sink call, and Sink decides only when it runs whether the item is still
 * loose. There is no second try: an item found in a pile or in flight at that moment is left alone
 * for good.
 */
#include "resources/sink_resource.h"

#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "resources/attract_resource.h"
#include "resources/transition_resource.h"

namespace game {

void SinkResource::Start() {
  if (lifetime > 0) task_ = After(lifetime, [this] { Sink(); });
}

void SinkResource::Sink() {
  eng::SceneObject* self = gameObject();
  auto* rb = self->GetComponent<eng::Rigidbody>();
  const auto* transition = self->GetComponent<TransitionResource>();
  // Picked up: joining a pile takes the item's body away or makes it kinematic.
  if (!rb || rb->isKinematic() || (transition && transition->isInStock)) return;
  // Kinematic first, so gravity and contacts do not work against the downward tween.
  rb->SetKinematic(true);
  if (auto* box = self->GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
  if (auto* attract = self->GetComponent<AttractResource>()) attract->SetEnabled(false);
  if (transition && transition->playerTrigger) transition->playerTrigger->SetActive(false);
  eng::World& w = world();
  if (auto* tweens = w.GetSystem<eng::TweenSystem>(); tweens && sinkTime > 0) {
    tweens->Move(self, self->position() - eng::vec3(0, depth, 0), sinkTime);
    // The delay equals the tween's length, so the item goes just as it reaches its depth.
    w.Destroy(self, sinkTime);
  } else {
    w.Destroy(self);
  }
}

}  // namespace game
