#pragma once
// Scene objects: name, tag, layer, active flag, a transform in a parent/child hierarchy, and
// components. Objects are owned by the world (roots) or by their parent (children).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/component_pool.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class SceneObject final : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;
  // From the components' slabs: the objects of a mine built in one go sit together, and freeing
  // thousands of them at the end costs a list push each.
  static void* operator new(std::size_t size) { return AllocateComponent(size); }
  static void operator delete(void* p, std::size_t size) { FreeComponent(p, size); }

  World& world() const { return *world_; }

  std::string name;
  std::string tag;
  bool CompareTag(std::string_view t) const { return tag == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  // Active flags. activeInHierarchy = own flag and every ancestor's.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  // Changes whenever this object or one below it is switched on or off in the hierarchy, gains
  // a child, leaves, or gains or switches an interface graphic: a reader of a large subtree (the
  // interface's hit list) looks again only then.
  std::uint32_t activityEpoch() const { return activityEpoch_; }
  // Destroy() was called and the object goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }
  // Marked by World::DontDestroyOnLoad (roots only).
  bool survivesLoads() const { return surviveLoads_; }

  // Hierarchy. Children are kept in order.
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int i) const;  // null when out of range
  int GetSiblingIndex() const;
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  SceneObject* FindChild(std::string_view childName) const;  // direct children only
  bool IsChildOf(const SceneObject* ancestor) const;       // true for itself too

  // Transform.
  vec3 localPosition() const { return localPosition_; }
  quat localRotation() const { return localRotation_; }
  vec3 localScale() const { return localScale_; }
  void SetLocalPosition(vec3 p);
  void SetLocalRotation(quat r);
  void SetLocalScale(vec3 s);
  void SetLocalPositionAndRotation(vec3 p, quat r);
  vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

  vec3 position() const {
    if (dirty_ && !translationValid_) ComputeTranslation();
    return vec3(world_matrix_[3]);
  }
  quat rotation() const {
    if (dirty_ && !rotationValid_) ComputeRotation();
    return worldRotation_;
  }
  vec3 lossyScale() const;
  vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetPosition(vec3 p);
  void SetRotation(quat r);
  void SetEulerAngles(vec3 degrees) { SetRotation(FromEuler(degrees)); }
  void SetPositionAndRotation(vec3 p, quat r);
  vec3 forward() const { return rotation() * vec3(0, 0, 1); }
  vec3 right() const { return rotation() * vec3(1, 0, 0); }
  vec3 up() const { return rotation() * vec3(0, 1, 0); }
  const glm::mat4& localToWorld() const;
  // Changes after every change of this object or an ancestor (possibly to the same values):
  // equal versions mean an unchanged pose. Telling computes the ancestors' poses, not this one's.
  std::uint32_t poseVersion() const {
    if (dirty_ && !versionCounted_) CountPoseChange();
    return poseVersion_;
  }
  // Changes whenever this object's own transform is set or it changes parent, not when an
  // ancestor moves: a root with an unchanged version has not moved, and telling costs nothing.
  std::uint32_t localVersion() const { return localVersion_; }
  vec3 TransformPoint(vec3 p) const;
  vec3 InverseTransformPoint(vec3 p) const;
  vec3 TransformDirection(vec3 d) const { return rotation() * d; }
  void LookAt(vec3 worldTarget, vec3 worldUp = vec3(0, 1, 0));

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), HookMaskOf<T>(), ExecutionOrderOf<T>(), &kTypeKey<T>);
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // For the physics layer: objects that carry colliders are reported when their transform is
  // changed by hand, so kinematic and static colliders follow.
  void AddColliderRef();
  void RemoveColliderRef() { --colliderCount_; }
  void ClearMoveQueued();
  // For the physics layer: whether a component here overrides a contact hook, so pairs that
  // nobody listens to need no events.
  bool hasContactListeners() const { return contactListeners_ > 0; }
  bool hasStayListeners() const { return stayListeners_ > 0; }  // of them, those told of stays
  // Writes a pose computed by the physics step without reporting this object as moved.
  void SetPoseFromPhysics(vec3 p, quat r);

 private:
  friend class World;
  friend class Component;
  void Attach(std::unique_ptr<Component> c, std::uint32_t hooks, int order, const void* typeKey);
  void TouchActivity();  // this object's epoch and every ancestor's
  void MarkDirty(bool queueSelf);
  void Changed(bool queueSelf) {
    ++localVersion_;
    MarkDirty(queueSelf);
  }
  void ForgetQueuedBelowAncestors();
  void UpdateWorld() const {
    if (dirty_) ComputeWorld();
  }
  void ComputeWorld() const;
  void ComputeTranslation() const;
  void ComputeRotation() const;
  void CountPoseChange() const;
  void SetWorldPoseRaw(vec3 p, quat r);

  World* world_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  std::uint32_t activityEpoch_ = 0;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool surviveLoads_ = false;
  bool tearingDown_ = false;  // its OnDisable/OnDestroy calls are running; it is freed right after
  bool moveQueued_ = false;
  int colliderCount_ = 0;
  int contactListeners_ = 0;  // components overriding a contact hook
  int stayListeners_ = 0;     // components overriding a stay hook

  vec3 localPosition_{0};
  quat localRotation_{1, 0, 0, 0};
  vec3 localScale_{1};
  mutable bool dirty_ = true;
  // While dirty_, parts of the world pose may be up to date already: world_matrix_[3] (asked for
  // by position()) and worldRotation_ (by rotation()). These flags are set only with every
  // ancestor clean, so a later move above walks down here and clears them.
  mutable bool translationValid_ = false;
  mutable bool rotationValid_ = false;
  mutable bool versionCounted_ = false;  // poseVersion_ already counts the change that made it dirty
  bool subtreeQueued_ = false;  // see MarkDirty
  mutable glm::mat4 world_matrix_{1};
  mutable glm::mat4 world_inverse_{1};  // of world_matrix_, computed when first asked for
  mutable bool inverseDirty_ = true;
  mutable std::uint32_t poseVersion_ = 0;
  std::uint32_t localVersion_ = 0;
  mutable quat worldRotation_{1, 0, 0, 0};
};

}  // namespace eng
