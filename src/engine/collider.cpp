/*
 * Keeps a collider's registration and shape in the physics world in step with the component.
 * Enabling registers it; while proxy_ is set, each setter stores its value first and then has the
 * world's Impl apply the change, and with no proxy the value is only stored.
 */
#include "engine/collider.h"

#include "engine/log.h"
#include "engine/physics_proxies.h"
#include "engine/physics_world_impl.h"
#include "engine/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace eng {

Collider::~Collider() {
  if (proxy_) proxy_->impl->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
  if (proxy_) return;
  PhysicsWorld* physics = world().GetSystem<PhysicsWorld>();
  if (!physics) {
    log::Warning("'" + gameObject()->name + "': a collider was switched on in a world without physics; it takes no part in contacts");
    return;
  }
  physics->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (proxy_) proxy_->impl->RemoveCollider(*this, true);
}

void Collider::SetTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  if (proxy_) proxy_->impl->TriggerChanged(*this);
}

void Collider::SetCenter(vec3 c) {
  center_ = c;
  Rebuild();
}

void Collider::Rebuild() {
  if (proxy_) proxy_->impl->ColliderChanged(*proxy_);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A registered static collider answers null without a search.
  if (proxy_) return proxy_->body ? proxy_->body->rigidbody : nullptr;
  // Outside the world the nearest enabled Rigidbody counts, starting at the collider's own object;
  // a disabled one is passed over and the search goes on through the parents.
  for (const SceneObject* o = gameObject(); o; o = o->parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

vec3 Collider::boundsCenter() const { return gameObject()->TransformPoint(center_); }

void BoxCollider::SetSize(vec3 s) {
  size_ = s;
  Rebuild();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  Rebuild();
}

}  // namespace eng
