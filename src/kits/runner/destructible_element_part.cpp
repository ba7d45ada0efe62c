/*
 * Spreads one touch over the neighbouring fragments. OnTriggerEnter leads to Touch, which acts
 * once per fragment, hides the element's intact look and calls Destruct on those nearby; both
 * routes end in Break, which does the physical part. SetParent has to come first: without an
 * element, a fragment breaks alone and uses its own settings.
 */
#include "kits/runner/destructible_element_part.h"

#include <glm/geometric.hpp>

#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "kits/runner/destructible_element.h"

namespace game {

void DestructibleElementPart::Awake() { meshCollisionVolume = gameObject()->GetComponent<eng::Collider>(); }

void DestructibleElementPart::SetParent(DestructibleElement* element) {
  destructibleElement = element;
  if (!element) return;
  destructRadius = element->DestructRadius();
  destructForce = element->DestructForce();
  destructUpwardModifier = element->DestructUpwardModifier();
}

void DestructibleElementPart::OnTriggerEnter(eng::Collider* other) {
  if (other) Touch(other->gameObject());
}

void DestructibleElementPart::Touch(const eng::SceneObject* toucher) {
  if (hit || !toucher || toucher->layer() != collisionLayer) return;
  hit = true;
  if (meshCollisionVolume) meshCollisionVolume->SetEnabled(false);
  if (destructibleElement) destructibleElement->Hit();
  collisionPos = toucher->position();
  // The fragments around it: those of its element on the fragments' layer within the radius.
  const eng::vec3 here = gameObject()->position();
  if (destructibleElement && destructRadius > 0)
    for (const auto& part : destructibleElement->parts()) {
      DestructibleElementPart* p = part.get();
      // Skips itself, since its own Break follows the loop, and fragments that are already hidden.
      if (!p || p == this || p->gameObject()->layer() != hazardLayer || !p->gameObject()->activeInHierarchy()) continue;
      // The distance counts from this fragment, the push from the toucher. With a radius of 0.5, a
      // fragment 0.4 away breaks and one 0.6 away stays.
      if (glm::distance(p->gameObject()->position(), here) <= destructRadius) p->Destruct(collisionPos);
    }
  Break(collisionPos);
}

void DestructibleElementPart::Destruct(eng::vec3 center) {
  if (!hit) Break(center);
}

void DestructibleElementPart::Break(eng::vec3 center) {
  eng::SceneObject* o = gameObject();
  o->SetParent(nullptr, true);
  if (auto* tweens = world().GetSystem<eng::TweenSystem>()) {
    tweens->Kill(o);
    tweens->Scale(o, eng::vec3(0), kShrinkSeconds);
  }
  AfterRealtime(kShrinkSeconds, [o] { o->SetActive(false); });
  if (auto* body = o->GetComponent<eng::Rigidbody>()) {
    // A kinematic body ignores forces, so it has to become dynamic before the impulse.
    body->SetKinematic(false);
    body->SetConstraints(eng::kFreezeNone);
    body->SetUseGravity(true);
    body->AddExplosionForce(destructForce, center, destructRadius, destructUpwardModifier, eng::ForceMode::Impulse);
  }
}

}  // namespace game
