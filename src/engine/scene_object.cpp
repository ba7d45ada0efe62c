/*
 * Maintains the object tree, its transforms and its active states. Transform setters store local
 * values and then call Changed, which marks the object and its descendants dirty; world values are
 * computed when a getter asks, ancestors first. An object with colliders that is moved by hand is
 * queued with the world, and moveQueued_ keeps it from being queued twice. Changes of activity
 * raise an epoch up to the root, while the world carries the new state down the tree.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/world.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Warning("layer " + std::to_string(layer) + " of '" + name + "' is outside 0..31; keeping " +
                 std::to_string(layer_));
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  // The physics world re-files the object's colliders under the new layer at its next sync.
  if (colliderCount_ > 0 && !moveQueued_) {
    moveQueued_ = true;
    world_->QueueMoved(this);
  }
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  const bool before = activeInHierarchy_;
  activeSelf_ = on;
  // Under an inactive parent both before and after are false, so the flag is stored and takes
  // effect once the parent is active.
  const bool after = on && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (before == after) return;
  TouchActivity();
  world_->PropagateActive(this, after);
}

void SceneObject::TouchActivity() {
  // Reaching the root lets a reader of any enclosing subtree compare just the epoch of that
  // subtree's top object.
  for (SceneObject* o = this; o; o = o->parent_) ++o->activityEpoch_;
}

SceneObject* SceneObject::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(i)].get();
}

int SceneObject::GetSiblingIndex() const {
  // Roots have no parent to list them, so their order is that of the world's root list.
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf is true for the object itself, so this also refuses self-parenting. A cycle would
  // make every walk along parent_ endless.
  if (newParent && newParent->IsChildOf(this)) {
    log::Warning("cannot parent '" + name + "' under its own descendant '" + newParent->name + "'");
    return;
  }
  if (newParent && &newParent->world() != world_) return;
  if (tearingDown_) {
    log::Warning("cannot move '" + name + "' while it is being destroyed");
    return;
  }
  // Read before parent_ changes, because all three getters work through the current parent.
  const vec3 wp = position();
  const quat wr = rotation();
  const vec3 ws = lossyScale();
  // Detach hands over the owning pointer, which keeps the object alive until it is stored again as
  // the last sibling in its new list.
  std::unique_ptr<SceneObject> self = world_->Detach(this);
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    world_->roots_.push_back(std::move(self));
  // Without worldPositionStays the local values are kept, so the object takes the same offset
  // under its new parent and may jump in the world.
  if (worldPositionStays) {
    const quat pr = newParent ? newParent->rotation() : quat(1, 0, 0, 0);
    const vec3 ps = newParent ? newParent->lossyScale() : vec3(1);
    localRotation_ = glm::inverse(pr) * wr;
    // Each axis is divided by the parent's: a world scale of 6 under a parent scale of 2 gives 3
    // locally. A zero parent axis gives 0 instead of a division by zero.
    localScale_ = vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    localPosition_ = newParent ? newParent->InverseTransformPoint(wp) : wp;
  }
  Changed(true);
  TouchActivity();
  const bool nowActive = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (nowActive != activeInHierarchy_) world_->PropagateActive(this, nowActive);
}

void SceneObject::SetLocalPosition(vec3 p) {
  localPosition_ = p;
  Changed(true);
}

void SceneObject::SetLocalPositionAndRotation(vec3 p, quat r) {
  localPosition_ = p;
  // mat4_cast in ComputeWorld expects a unit quaternion; another length would distort the matrix.
  localRotation_ = glm::normalize(r);
  Changed(true);
}

void SceneObject::SetLocalRotation(quat r) {
  localRotation_ = glm::normalize(r);
  Changed(true);
}

void SceneObject::SetLocalScale(vec3 s) {
  localScale_ = s;
  Changed(true);
}

void SceneObject::MarkDirty(bool queueSelf) {
  translationValid_ = false;
  rotationValid_ = false;
  versionCounted_ = false;
  // Tested before the early return below, because an object posed by SetPoseFromPhysics can be
  // dirty without being queued itself.
  if (queueSelf && colliderCount_ > 0 && !moveQueued_) {
    moveQueued_ = true;
    world_->QueueMoved(this);
  }
  // Invariant: when an object is dirty and subtreeQueued_ is set, every descendant is dirty and
  // every descendant with colliders is queued, so the walk can stop here. Taking a descendant
  // off the queue or giving it a collider clears the flag on all its ancestors.
  if (dirty_ && subtreeQueued_) return;
  dirty_ = true;
  subtreeQueued_ = true;
  for (auto& c : children_) c->MarkDirty(true);
}

void SceneObject::ForgetQueuedBelowAncestors() {
  // The next change to such an ancestor then walks down again instead of stopping early, and
  // queues this object. Its own flag can stay, since MarkDirty tests an object for queuing before
  // it stops.
  for (SceneObject* p = parent_; p; p = p->parent_) p->subtreeQueued_ = false;
}

void SceneObject::AddColliderRef() {
  ++colliderCount_;
  ForgetQueuedBelowAncestors();
}

void SceneObject::ClearMoveQueued() {
  moveQueued_ = false;
  ForgetQueuedBelowAncestors();
}

void SceneObject::ComputeWorld() const {
  // Scale applies first, then rotation, then translation, and the parent's matrix last.
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
  local = glm::scale(local, localScale_);
  if (parent_) {
    parent_->UpdateWorld();
    world_matrix_ = parent_->world_matrix_ * local;
    // Built from rotations alone, so scale in the matrices cannot disturb it.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    world_matrix_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
  inverseDirty_ = true;
  // CountPoseChange may have counted this change already; counting it twice would make an
  // unchanged pose look new to whoever holds the version.
  if (!versionCounted_) ++poseVersion_;
}

void SceneObject::CountPoseChange() const {
  // The object stays dirty, but its ancestors must be clean: a later move above then walks down
  // here and clears versionCounted_. Under a dirty ancestor that walk could stop early and the
  // move would go uncounted.
  if (parent_) parent_->UpdateWorld();
  ++poseVersion_;
  versionCounted_ = true;
}

const glm::mat4& SceneObject::localToWorld() const {
  UpdateWorld();
  return world_matrix_;
}

// The last column of ComputeWorld's product by the same operations, so the same bits: the
// rotation's last column is (0, 0, 0, 1) and scaling keeps the last column.
void SceneObject::ComputeTranslation() const {
  const glm::mat4 t = glm::translate(glm::mat4(1), localPosition_);
  const glm::vec4 local = t[0] * 0.f + t[1] * 0.f + t[2] * 0.f + t[3] * 1.f;
  if (parent_) {
    parent_->UpdateWorld();
    const glm::mat4& m = parent_->world_matrix_;
    world_matrix_[3] = m[0] * local[0] + m[1] * local[1] + m[2] * local[2] + m[3] * local[3];
  } else {
    world_matrix_[3] = local;
  }
  translationValid_ = true;
}

// As ComputeWorld forms it.
void SceneObject::ComputeRotation() const {
  if (parent_) {
    parent_->UpdateWorld();
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    worldRotation_ = localRotation_;
  }
  rotationValid_ = true;
}

vec3 SceneObject::lossyScale() const {
  vec3 s = localScale_;
  // A plain product per axis that ignores rotation: (2, 1, 1) over (3, 1, 1) gives (6, 1, 1) even
  // if the child is turned.
  for (const SceneObject* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

vec3 SceneObject::TransformPoint(vec3 p) const { return vec3(localToWorld() * vec4(p, 1)); }

vec3 SceneObject::InverseTransformPoint(vec3 p) const {
  // Kept: children placed under a parent that stays put (a pile's holder) would invert it for
  // every placement.
  UpdateWorld();
  // Tested after UpdateWorld, since ComputeWorld is what marks the inverse as out of date.
  if (inverseDirty_) {
    world_inverse_ = glm::inverse(world_matrix_);
    inverseDirty_ = false;
  }
  return vec3(world_inverse_ * vec4(p, 1));
}

// Only converts the pose to local values. The caller must call Changed afterwards, or the cached
// world pose stays stale.
void SceneObject::SetWorldPoseRaw(vec3 p, quat r) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * r);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
  }
}

void SceneObject::SetPosition(vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed(true);
}

void SceneObject::SetRotation(quat r) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
  Changed(true);
}

void SceneObject::SetPositionAndRotation(vec3 p, quat r) {
  SetWorldPoseRaw(p, r);
  Changed(true);
}

void SceneObject::SetPoseFromPhysics(vec3 p, quat r) {
  SetWorldPoseRaw(p, r);
  // False exempts this object alone; children with colliders are still queued, as they moved along
  // with it.
  Changed(false);
}

void SceneObject::LookAt(vec3 worldTarget, vec3 worldUp) {
  const vec3 d = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (glm::length(d) < kEpsilon) return;
  SetRotation(LookRotation(d, worldUp));
}

void SceneObject::Attach(std::unique_ptr<Component> c, std::uint32_t hooks, int order, const void* typeKey) {
  // Taken before c is moved from; the component keeps its address when components_ takes
  // ownership.
  Component* raw = c.get();
  raw->object_ = this;
  raw->hooks_ = hooks;
  raw->typeKey_ = typeKey;
  raw->order_ = order;
  if (hooks & kHookContacts) ++contactListeners_;
  if (hooks & kHookContactStay) ++stayListeners_;
  if (hooks & kTypeGraphic) TouchActivity();
  components_.push_back(std::move(c));
  // Told last, when the component has its owner, hooks and order and is already in the list.
  world_->OnComponentAttached(raw);
}

}  // namespace eng
