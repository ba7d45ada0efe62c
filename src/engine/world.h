#pragma once
// The world: owns the scene objects, runs the frame loop and holds the engine's services.
//
// One frame (Frame(realDt)):
//   Start of components that became live   (sorted by execution order, then creation)
//   0..5 physics steps of 0.02 s of scaled time: FixedUpdate, then systems' FixedStep
//   systems' EarlyUpdate (interface events), then Update
//   due tasks (game time, real time, next frame), then systems' Update (tweens)
//   LateUpdate, then systems' LateUpdate (camera rigs)
//   deferred destruction, then a requested scene load
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/haptics.h"
#include "engine/render_data.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/social.h"
#include "engine/system.h"
#include "engine/tasks.h"
#include "engine/template.h"
#include "engine/time.h"

namespace eng {

class PrefStore;

struct SceneDef {
  std::string name;
  std::function<void(World&)> build;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Services.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  float deltaTime() const { return time_.deltaTime; }
  float timeScale() const { return time_.timeScale; }
  // While the application is away (paused or unfocused) the scale stays 0 and the value set is
  // the one restored on return.
  void SetTimeScale(float s);
  Random& random() { return random_; }
  // A second source for draws that only change the look (the spin of a broken block's pieces,
  // scattered coins), so an effect never changes what the game draws next.
  Random& effectsRandom() { return effectsRandom_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  const Clock& clock() const { return *clock_; }
  void SetClock(std::unique_ptr<Clock> clock);
  // The preference store; tests set an in-memory one. Never null once set by the app or test.
  PrefStore* prefs() const { return prefs_; }
  void SetPrefs(PrefStore* store) { prefs_ = store; }
  // The devices: recording backends until the app sets real ones (null gives the recording one
  // back), so headless runs and tests touch no device.
  Audio& audio() const { return *audio_; }
  void SetAudio(std::unique_ptr<Audio> audio);
  Haptics& haptics() const { return *haptics_; }
  void SetHaptics(std::unique_ptr<Haptics> haptics);
  Analytics& analytics() const { return *analytics_; }
  void SetAnalytics(std::unique_ptr<Analytics> analytics);
  Social& social() const { return *social_; }
  TaskScheduler& tasks() { return tasks_; }
  RenderSettings& renderSettings() { return renderSettings_; }
  const RenderSettings& renderSettings() const { return renderSettings_; }

  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    systems_.push_back({&kTypeKey<S>, std::move(s)});
    return ref;
  }
  template <class S>
  S* GetSystem() const {
    for (const auto& [type, s] : systems_)
      if (type == &kTypeKey<S>) return static_cast<S*>(s.get());
    return nullptr;
  }

  // Objects.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const Template& t, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const Template& t, vec3 position, quat rotation, SceneObject* parent = nullptr);
  // Deferred to the end of the frame (or after `delaySeconds` of game time).
  void Destroy(SceneObject* obj, float delaySeconds = 0);
  void Destroy(Component* c);
  // Only a root object can survive; it is moved to the roots if it has a parent.
  void DontDestroyOnLoad(SceneObject* obj);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* Find(std::string_view name) const;  // active objects only
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  void ForEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive = true) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Building: components added between Begin and End awake when the outermost End runs.
  void BeginBuild();
  void EndBuild();

  // Scenes, by build index.
  int AddScene(SceneDef scene);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const;
  // Deferred to the end of the current frame; false (and a warning) for an unknown index.
  bool LoadScene(int buildIndex);
  void ReloadActiveScene() { LoadScene(activeScene_); }
  bool loadPending() const { return pendingScene_ >= 0; }
  // Immediate outside a frame (start-up, tests); inside a frame or a load it warns and acts as
  // LoadScene.
  void LoadSceneNow(int buildIndex);

  // The frame loop.
  void Frame(float realDeltaTime);
  void RunFrames(int count, float realDeltaTime) {
    for (int i = 0; i < count; ++i) Frame(realDeltaTime);
  }

  // Application notifications, delivered to every live component that listens. A pause or a
  // loss of focus first lets go of all input and freezes play (time scale 0), as a phone freezes
  // an app in the background; once the application is neither paused nor unfocused, the time
  // scale from before comes back. Repeated notifications change nothing.
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();
  bool applicationAway() const { return paused_ || unfocused_; }
  // The game asks the application to quit (a menu's quit button). The runner ends its loop after
  // the frame and quits as when the window is closed, with the quit notification.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The world's destructor is running: everything goes, so nothing left needs waking or moving.
  bool closing() const { return closing_; }

  // For the physics layer: objects with colliders whose transform was changed by hand. The list
  // is swapped with `into` (emptied first), so two buffers take turns and a step allocates none.
  void TakeMovedColliders(std::vector<Ref<SceneObject>>& into) {
    into.clear();
    into.swap(moved_);
  }
  // Components overriding a stay hook added so far: the contacts wait for a change of it before
  // they copy the points of contacts no one listened to.
  std::uint64_t stayListenersAdded() const { return stayListenersAdded_; }

  // The live components the renderer draws (kTypeDrawn: meshes, particles, trails, sky, stars)
  // in creation order, so a picture needs no walk of the scene. An entry may be null: one taken
  // off since the list was last compacted.
  const std::vector<Component*>& drawnComponents() const;
  // Every camera not yet gone, switched on or not, in creation order: Camera::Main reads them
  // instead of searching the scene.
  const std::vector<Ref<Component>>& cameras() const;

  // Counts of components on the per-frame lists, for tests and benchmarks.
  std::size_t updateListSize() const;

 private:
  friend class SceneObject;
  friend class Component;

  struct HookList {
    std::vector<Component*> items;
    std::vector<Ref<Component>> pending;
    std::size_t nulls = 0;
  };

  void OnComponentAttached(Component* c);
  void Activate(Component* c);  // Awake if needed, then enable
  void Enable(Component* c);
  void Disable(Component* c);
  void PropagateActive(SceneObject* obj, bool nowActive);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  void ListAdd(int which, Component* c);
  void ListRemove(int which, Component* c);
  void Merge(int which) const;
  template <class Fn>
  void Dispatch(int which, Fn&& call);
  void RunStarts();
  void ProcessDestroys();
  void DestroyNow(SceneObject* obj);
  void DestroyComponentNow(Component* c);
  bool TearDown(SceneObject* obj);  // true when it called a hook
  std::unique_ptr<SceneObject> Detach(SceneObject* obj);
  void UnloadScene();
  void QueueMoved(SceneObject* obj) { moved_.emplace_back(obj); }
  template <class Fn>
  void NotifyApplication(Fn&& call);
  void SetAway(bool& reason, bool on);

  Time time_;
  Random random_;
  Random effectsRandom_;
  Input input_;
  std::unique_ptr<Clock> clock_;
  PrefStore* prefs_ = nullptr;
  std::unique_ptr<Audio> audio_ = std::make_unique<RecordingAudio>();
  std::unique_ptr<Haptics> haptics_ = std::make_unique<RecordingHaptics>();
  std::unique_ptr<Analytics> analytics_ = std::make_unique<RecordingAnalytics>();
  std::unique_ptr<Social> social_ = std::make_unique<NullSocial>();
  TaskScheduler tasks_;
  RenderSettings renderSettings_;
  std::vector<std::pair<const void*, std::unique_ptr<System>>> systems_;  // by &kTypeKey<S>

  std::vector<std::unique_ptr<SceneObject>> roots_;
  // Update, FixedUpdate, LateUpdate, drawn. Mutable: the drawn list is merged when read.
  mutable HookList lists_[4];
  mutable std::vector<Ref<Component>> cameras_;  // the gone ones dropped when read
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Component*> awaking_;  // inside their Awake, innermost last
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::vector<Ref<SceneObject>> moved_;
  int buildDepth_ = 0;
  std::size_t buildStart_ = 0;  // first entry of pendingAwake_ that the outermost build owns
  std::uint64_t nextSeq_ = 0;
  std::uint64_t stayListenersAdded_ = 0;
  double accumulator_ = 0;

  std::vector<SceneDef> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  bool inFrame_ = false;
  bool loading_ = false;  // inside LoadSceneNow
  bool paused_ = false, unfocused_ = false;
  bool quitRequested_ = false;
  bool closing_ = false;
  float timeScaleWhileAway_ = 1;  // restored on return
};

}  // namespace eng
