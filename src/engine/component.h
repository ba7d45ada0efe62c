#pragma once
// Components: behaviour attached to a scene object. The engine calls each hook only while the
// component is enabled and its object is active in the hierarchy, except Awake, which runs
// once when the object is first active (inside the call that created it, or inside its first
// activation), whether or not the component is enabled.
//
//   Awake -> OnEnable -> (next frame) Start -> FixedUpdate* / Update / LateUpdate ... -> OnDisable -> OnDestroy
//
// OnEnable never runs before the component's Awake has returned. While an object is destroyed,
// nothing in it is switched on again and it cannot be moved out; its awake components each get
// OnDestroy once.
//
// Start and the per-frame hooks run sorted by the class's execution order (a static
// `kExecutionOrder` member, default 0), then by creation. A component is put on a per-frame
// list only if its class overrides that hook, so idle components cost nothing per frame.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/component_pool.h"
#include "engine/ref.h"
#include "engine/tasks.h"

namespace eng {

class SceneObject;
class World;
class Collider;
struct Collision;
class Graphic;
class RectTransform;
class Canvas;
class Rigidbody;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class SkyGradient;
class StarDome;
class Camera;

enum Hook : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookApplication = 1u << 3,
  kHookContacts = 1u << 4,
  kTypeGraphic = 1u << 5,  // derives from Graphic: the interface walks find it without a cast
  kTypeCollider = 1u << 6,   // derives from Collider, and
  kTypeRigidbody = 1u << 7,  // is a Rigidbody: the physics layer's walks of moved objects need no cast
  kTypeRectTransform = 1u << 8,  // the layout reads one on every interface object each frame
  kTypeCanvas = 1u << 9,
  kTypeDrawn = 1u << 10,  // drawn by the renderer: the world lists the live ones (World::drawnComponents)
  kTypeCamera = 1u << 11,  // the world lists every one (World::cameras)
  kHookContactStay = 1u << 12,  // overrides OnTriggerStay or OnCollisionStay (a subset of kHookContacts)
};

// One address per class: a component's exact class compared as a pointer. Comparing typeids
// falls back to comparing the mangled names whenever the classes differ, which is most of the
// time in a walk over every component.
template <class T>
inline constexpr char kTypeKey = 0;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;
  static void* operator new(std::size_t size) { return AllocateComponent(size); }
  static void operator delete(void* p, std::size_t size) { FreeComponent(p, size); }

  SceneObject* gameObject() const { return object_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  // Destroy() was called and the component goes at the end of the frame.
  bool destroyPending() const { return destroyed_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks. Public so the engine can see which ones a class overrides.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // Contact hooks, after the physics step. A trigger's stay comes in every step while the other
  // collider is inside and its exit in the step it leaves; a solid contact's exit comes in its
  // third step without contact, with stays in the two before (Collider has the details).
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*c*/) {}
  virtual void OnCollisionStay(const Collision& /*c*/) {}
  virtual void OnCollisionExit(const Collision& /*c*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Timed continuations owned by this component: they stop when it is destroyed or its object
  // is switched off.
  TaskHandle After(double gameSeconds, std::function<void()> fn);
  TaskHandle AfterRealtime(double realSeconds, std::function<void()> fn);
  TaskHandle NextFrame(std::function<void()> fn);

  // Lets a component that overrides Update (FixedUpdate) leave the per-frame (per-step) list while
  // it has nothing to do.
  void SetReceivesUpdate(bool on) { SetReceives(0, kHookUpdate, on); }
  bool receivesUpdate() const { return (receives_ & 1u) != 0; }
  void SetReceivesFixedUpdate(bool on) { SetReceives(1, kHookFixedUpdate, on); }
  bool receivesFixedUpdate() const { return (receives_ & 2u) != 0; }

  std::uint32_t hooks() const { return hooks_; }
  // &kTypeKey<C> for the class C the component was created as.
  const void* typeKey() const { return typeKey_; }
  int executionOrder() const { return order_; }
  std::uint64_t creationSeq() const { return seq_; }
  // Changes whenever the object is switched off or destroyed; tasks compare it.
  std::uint32_t activationEpoch() const { return epoch_; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class World;
  friend class SceneObject;
  void SetReceives(int list, std::uint32_t hook, bool on);
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  std::uint8_t receives_ = 3;  // bit 0: the Update list, bit 1: the FixedUpdate list
  bool destroyed_ = false;
  bool destroyedHookRan_ = false;
  std::uint32_t hooks_ = 0;
  const void* typeKey_ = nullptr;
  int order_ = 0;
  std::uint64_t seq_ = 0;
  std::uint32_t epoch_ = 0;
  int listIndex_[4] = {-1, -1, -1, -1};  // slot in the Update, FixedUpdate, LateUpdate and drawn lists
};

// The component as a T when it is exactly one: for walks over every component of a scene, a
// type check far cheaper than a failing dynamic_cast. T must be final.
template <class T>
const T* ExactCast(const Component* c) {
  static_assert(std::is_final_v<T>, "an exact type check would miss classes derived from T");
  return c && c->typeKey() == &kTypeKey<T> ? static_cast<const T*>(c) : nullptr;
}

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; })
    return T::kExecutionOrder;
  else
    return 0;
}

// The type bits every T carries: GetComponent<T> passes over other components without a cast.
template <class T>
constexpr std::uint32_t TypeMaskOf() {
  if constexpr (std::is_same_v<T, RectTransform>)
    return kTypeRectTransform;
  else if constexpr (std::is_same_v<T, Canvas>)
    return kTypeCanvas;
  else if constexpr (std::is_same_v<T, Rigidbody>)
    return kTypeRigidbody;
  else if constexpr (std::is_same_v<T, Camera>)
    return kTypeCamera;
  else if constexpr (std::is_same_v<T, MeshRenderer> || std::is_same_v<T, ParticleSystem> || std::is_same_v<T, TrailRenderer> ||
                     std::is_same_v<T, SkyGradient> || std::is_same_v<T, StarDome>)
    return kTypeDrawn;
  else if constexpr (std::is_base_of_v<Graphic, T>)
    return kTypeGraphic;
  else if constexpr (std::is_base_of_v<Collider, T>)
    return kTypeCollider;
  else
    return 0;
}

// The type bits that settle a lookup on their own: those of exactly one class.
inline constexpr std::uint32_t kExactTypes = kTypeRigidbody | kTypeRectTransform | kTypeCanvas | kTypeCamera;

template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), decltype(&Component::OnApplicationPause)> ||
                !std::is_same_v<decltype(&T::OnApplicationFocus), decltype(&Component::OnApplicationFocus)> ||
                !std::is_same_v<decltype(&T::OnApplicationQuit), decltype(&Component::OnApplicationQuit)>)
    m |= kHookApplication;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)> ||
                !std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)> ||
                !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)>)
    m |= kHookContacts;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)>)
    m |= kHookContactStay;
  return m | TypeMaskOf<T>();
}

// The component as a T, or null. Lookups run every frame, so a failing dynamic_cast (a walk of
// the class tree with a name compare at each step) is avoided where it can be: a type bit
// settles it outright, and for a final class an exact type check does.
template <class T>
T* ComponentAs(Component* c) {
  using U = std::remove_cv_t<T>;
  constexpr std::uint32_t bits = TypeMaskOf<U>();
  if constexpr (bits != 0)
    if (!(c->hooks() & bits)) return nullptr;
  if constexpr (bits != 0 && (bits & ~kExactTypes) == 0)
    return static_cast<T*>(c);
  else if constexpr (std::is_final_v<U>)
    return c->typeKey() == &kTypeKey<U> ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

}  // namespace eng
