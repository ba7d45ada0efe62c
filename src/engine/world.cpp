#include "engine/world.h"

#include <algorithm>

#include "engine/log.h"

namespace eng {

namespace {
enum ListId { kUpdate = 0, kFixed = 1, kLate = 2, kDrawn = 3 };
constexpr std::uint32_t kListHook[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
// Slot states besides an index into items: not listed, waiting in pending, and waiting in
// pending but taken off again (the entry stays and the next merge drops it). A component has at
// most one pending entry.
constexpr int kNoSlot = -1;
constexpr int kPendingSlot = -2;
constexpr int kPendingRemovedSlot = -3;

bool Before(const Component* a, const Component* b) {
  return a->executionOrder() != b->executionOrder() ? a->executionOrder() < b->executionOrder()
                                                    : a->creationSeq() < b->creationSeq();
}

// Sorts by Before a batch of Starts, which mostly comes in the order it is due already (a scene
// or a mine built in one go): its ascending runs are merged pairwise, which leaves a sorted
// batch as it is. Before is a strict order (no two components share a creation number), so this
// gives what any sort gives.
void SortDue(std::vector<Component*>& v) {
  std::vector<std::size_t> runs{0};
  for (std::size_t i = 1; i < v.size(); ++i)
    if (Before(v[i], v[i - 1])) runs.push_back(i);
  if (runs.size() == 1) return;
  runs.push_back(v.size());
  std::vector<Component*> out(v.size());
  while (runs.size() > 2) {
    std::vector<std::size_t> merged{0};
    for (std::size_t k = 0; k + 1 < runs.size(); k += 2) {
      const auto from = v.begin() + static_cast<std::ptrdiff_t>(runs[k]);
      const auto mid = v.begin() + static_cast<std::ptrdiff_t>(runs[k + 1]);
      const auto to = k + 2 < runs.size() ? v.begin() + static_cast<std::ptrdiff_t>(runs[k + 2]) : mid;
      std::merge(from, mid, mid, to, out.begin() + static_cast<std::ptrdiff_t>(runs[k]), Before);
      merged.push_back(static_cast<std::size_t>(to - v.begin()));
    }
    v.swap(out);
    runs.swap(merged);
  }
}

}  // namespace

World::World() : clock_(std::make_unique<SystemClock>()) {}

World::~World() {
  // Objects first (their OnDisable/OnDestroy may still call systems), then the systems.
  closing_ = true;
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  systems_.clear();
}

void World::SetAudio(std::unique_ptr<Audio> audio) {
  audio_ = audio ? std::move(audio) : std::make_unique<RecordingAudio>();
}

void World::SetHaptics(std::unique_ptr<Haptics> haptics) {
  haptics_ = haptics ? std::move(haptics) : std::make_unique<RecordingHaptics>();
}

void World::SetAnalytics(std::unique_ptr<Analytics> analytics) {
  analytics_ = analytics ? std::move(analytics) : std::make_unique<RecordingAnalytics>();
}

void World::SetClock(std::unique_ptr<Clock> clock) { clock_ = clock ? std::move(clock) : std::make_unique<SystemClock>(); }

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->TouchActivity();
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return raw;
}

SceneObject* World::Instantiate(const Template& t, SceneObject* parent) {
  return Instantiate(t, vec3(0), quat(1, 0, 0, 0), parent);
}

SceneObject* World::Instantiate(const Template& t, vec3 position, quat rotation, SceneObject* parent) {
  if (!t) {
    log::Warning("a copy of a missing template was asked for; nothing was created");
    return nullptr;
  }
  BeginBuild();
  SceneObject* root = CreateObject(t.name(), parent);
  t.Build(*root);
  root->SetPositionAndRotation(position, rotation);
  EndBuild();
  return root;
}

void World::BeginBuild() {
  if (buildDepth_++ == 0) buildStart_ = pendingAwake_.size();
}

void World::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  // An Awake below may copy a template: that build owns only the entries it appends, wakes them
  // before its call returns and leaves the rest of this list to this loop.
  const std::size_t start = buildStart_;
  for (std::size_t i = start; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i].get();
    if (c && !c->destroyed_ && c->object_->activeInHierarchy()) Activate(c);
  }
  pendingAwake_.resize(start);
}

void World::OnComponentAttached(Component* c) {
  c->seq_ = ++nextSeq_;
  if (c->hooks_ & kTypeCamera) cameras_.emplace_back(c);
  if (c->hooks_ & kHookContactStay) ++stayListenersAdded_;
  if (buildDepth_ > 0) {
    pendingAwake_.emplace_back(c);
  } else if (c->object_->activeInHierarchy()) {
    Activate(c);
  }
}

void World::Activate(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    awaking_.push_back(c);
    c->Awake();
    awaking_.pop_back();
  }
  if (c->enabled_ && !c->live_ && !c->destroyed_ && c->object_->activeInHierarchy()) Enable(c);
}

void World::Enable(Component* c) {
  // Switched on, or its object switched off and on, inside its own Awake: Activate enables it
  // once Awake has returned. A hook may also switch on part of an object being torn down: it
  // stays off.
  if (c->object_->tearingDown_ || std::find(awaking_.begin(), awaking_.end(), c) != awaking_.end()) return;
  c->live_ = true;
  c->OnEnable();
  if (!c->live_) return;
  // Drawn from the moment it is switched on, before its Start.
  if (c->hooks_ & kTypeDrawn) ListAdd(kDrawn, c);
  if (!c->started_) {
    if (!c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.emplace_back(c);
    }
  } else {
    AddToLists(c);
  }
}

void World::Disable(Component* c) {
  c->live_ = false;
  RemoveFromLists(c);
  c->OnDisable();
}

void World::PropagateActive(SceneObject* obj, bool nowActive) {
  // A hook below may switch this object again; that nested call then finishes the job, so this
  // one stops touching components as soon as the state differs, and children follow the state
  // as it is, not as it was asked for.
  obj->activeInHierarchy_ = nowActive;
  ++obj->activityEpoch_;
  for (std::size_t i = 0; i < obj->components_.size() && obj->activeInHierarchy_ == nowActive; ++i) {
    Component* c = obj->components_[i].get();
    if (nowActive) {
      if (c->destroyed_) continue;
      if (buildDepth_ > 0 && !c->awoken_)
        pendingAwake_.emplace_back(c);
      else
        Activate(c);
    } else {
      ++c->epoch_;
      if (c->live_) Disable(c);
    }
  }
  // A hook may also move children out of this list, which shifts the rest under the loop; a
  // further pass picks up any child it skipped.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < obj->children_.size(); ++i) {
      SceneObject* ch = obj->children_[i].get();
      const bool active = ch->activeSelf_ && obj->activeInHierarchy_;
      if (ch->activeInHierarchy_ != active) {
        PropagateActive(ch, active);
        changed = true;
      }
    }
  }
}

void World::Destroy(SceneObject* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds > 0) {
    Ref<SceneObject> r(obj);
    tasks_.Schedule(nullptr, TimeKind::Game, delaySeconds, [this, r] {
      if (r) Destroy(r.get());
    });
    return;
  }
  if (obj->destroyPending_) return;
  obj->destroyPending_ = true;
  destroyQueue_.emplace_back(obj);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  destroyComponentQueue_.emplace_back(c);
}

void World::DontDestroyOnLoad(SceneObject* obj) {
  if (!obj) return;
  if (obj->parent_) obj->SetParent(nullptr, true);
  obj->surviveLoads_ = true;
}

std::unique_ptr<SceneObject> World::Detach(SceneObject* obj) {
  obj->TouchActivity();
  auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
  // From the back: unloads and teardowns destroy the last object first, which makes this O(1).
  auto rit = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == obj; });
  std::unique_ptr<SceneObject> owned = std::move(*rit);
  list.erase(std::next(rit).base());
  obj->parent_ = nullptr;
  return owned;
}

bool World::TearDown(SceneObject* obj) {
  // The hooks below may switch children on again or add components and children to this
  // object, so the walks go by index, and the caller repeats the pass until one calls no hook.
  obj->tearingDown_ = true;
  bool called = false;
  for (std::size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    ++c->epoch_;
    if (c->live_) {
      Disable(c);
      called = true;
    }
  }
  for (std::size_t i = 0; i < obj->children_.size(); ++i) called |= TearDown(obj->children_[i].get());
  for (std::size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (c->awoken_ && !c->destroyedHookRan_) {
      c->destroyedHookRan_ = true;
      c->OnDestroy();
      called = true;
    }
    c->destroyed_ = true;
  }
  return called;
}

void World::DestroyNow(SceneObject* obj) {
  obj->destroyPending_ = true;
  for (int pass = 0; pass < 4 && TearDown(obj); ++pass) {
  }
  std::unique_ptr<SceneObject> owned = Detach(obj);
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  SceneObject* obj = c->object_;
  ++c->epoch_;
  if (c->live_) Disable(c);
  if (c->awoken_ && !c->destroyedHookRan_) {
    c->destroyedHookRan_ = true;
    c->OnDestroy();
  }
  auto& list = obj->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  if (c->hooks_ & kHookContacts) --obj->contactListeners_;
  if (c->hooks_ & kHookContactStay) --obj->stayListeners_;
  list.erase(it);
}

void World::ProcessDestroys() {
  // Destruction may queue more destruction (OnDestroy of one object destroying another).
  for (int round = 0; round < 8 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
    auto comps = std::move(destroyComponentQueue_);
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(c);
    auto objs = std::move(destroyQueue_);
    for (auto& r : objs)
      if (SceneObject* o = r.get()) DestroyNow(o);
  }
}

namespace {

// The first shown object, in the order ForEachObject visits them, that matches; the walk stops
// there.
template <class Match>
SceneObject* FindFirst(const std::vector<std::unique_ptr<SceneObject>>& roots, Match match) {
  std::vector<SceneObject*> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (match(*o)) return o;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

}  // namespace

SceneObject* World::Find(std::string_view name) const {
  return FindFirst(roots_, [&](const SceneObject& o) { return o.name == name; });
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  return FindFirst(roots_, [&](const SceneObject& o) { return o.tag == tag; });
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachObject(
      [&](SceneObject& o) {
        if (o.tag == tag) out.push_back(&o);
      },
      false);
  return out;
}

void World::ForEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
  std::vector<SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!includeInactive && !o->activeInHierarchy_) continue;
    fn(*o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
}

// ---------------------------------------------------------------- per-frame lists

void World::AddToLists(Component* c) {
  for (int w = 0; w < 3; ++w) {
    if (!(c->hooks_ & kListHook[w])) continue;
    if (w != kLate && !(c->receives_ & (1u << w))) continue;
    ListAdd(w, c);
  }
}

void World::RemoveFromLists(Component* c) {
  for (int w = 0; w < 4; ++w) ListRemove(w, c);
}

void World::ListAdd(int which, Component* c) {
  int& slot = c->listIndex_[which];
  if (slot == kPendingRemovedSlot) {
    slot = kPendingSlot;
  } else if (slot == kNoSlot) {
    slot = kPendingSlot;
    lists_[which].pending.emplace_back(c);
  }
}

void World::ListRemove(int which, Component* c) {
  int& slot = c->listIndex_[which];
  if (slot >= 0) {
    lists_[which].items[static_cast<std::size_t>(slot)] = nullptr;
    ++lists_[which].nulls;
    slot = kNoSlot;
  } else if (slot == kPendingSlot) {
    slot = kPendingRemovedSlot;
  }
}

void World::Merge(int which) const {
  HookList& l = lists_[which];
  if (l.pending.empty() && l.nulls * 4 <= l.items.size()) return;
  std::vector<Component*> add;
  add.reserve(l.pending.size());
  for (auto& r : l.pending) {
    Component* c = r.get();
    if (!c) continue;
    if (c->listIndex_[which] == kPendingSlot) add.push_back(c);
    c->listIndex_[which] = kNoSlot;  // set for the listed ones below
  }
  l.pending.clear();
  std::sort(add.begin(), add.end(), Before);
  std::vector<Component*> merged;
  merged.reserve(l.items.size() - l.nulls + add.size());
  auto a = l.items.begin();
  auto b = add.begin();
  while (a != l.items.end() || b != add.end()) {
    if (a != l.items.end() && *a == nullptr) {
      ++a;
      continue;
    }
    if (b == add.end() || (a != l.items.end() && !Before(*b, *a))) {
      merged.push_back(*a++);
    } else {
      merged.push_back(*b++);
    }
  }
  l.items = std::move(merged);
  l.nulls = 0;
  for (std::size_t i = 0; i < l.items.size(); ++i) l.items[i]->listIndex_[which] = static_cast<int>(i);
}

template <class Fn>
void World::Dispatch(int which, Fn&& call) {
  Merge(which);
  HookList& l = lists_[which];
  const std::size_t n = l.items.size();
  // Components live wherever they were allocated; fetching a few ahead hides the memory latency
  // of long lists.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n && l.items[i + kAhead]) __builtin_prefetch(l.items[i + kAhead]);
    Component* c = l.items[i];
    if (c) call(c);
  }
}

const std::vector<Component*>& World::drawnComponents() const {
  Merge(kDrawn);
  return lists_[kDrawn].items;
}

const std::vector<Ref<Component>>& World::cameras() const {
  std::erase_if(cameras_, [](const Ref<Component>& c) { return !c; });
  return cameras_;
}

std::size_t World::updateListSize() const {
  const HookList& l = lists_[kUpdate];
  std::size_t waiting = 0;
  for (const auto& r : l.pending)
    if (const Component* c = r.get(); c && c->listIndex_[kUpdate] == kPendingSlot) ++waiting;
  return l.items.size() - l.nulls + waiting;
}

void World::RunStarts() {
  for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
    std::vector<Ref<Component>> batch = std::move(startQueue_);
    startQueue_.clear();
    std::vector<Component*> live;
    live.reserve(batch.size());
    for (auto& r : batch)
      if (Component* c = r.get()) live.push_back(c);
    SortDue(live);
    std::vector<Ref<Component>> refs(live.begin(), live.end());
    for (auto& r : refs) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (!c->live_ || c->started_ || c->destroyed_) continue;
      c->started_ = true;
      c->Start();
      if (c->live_) AddToLists(c);
    }
  }
}

// ---------------------------------------------------------------- frame

void World::Frame(float realDt) {
  inFrame_ = true;
  if (realDt < 0) realDt = 0;
  Time& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = realDt;
  t.realtime += realDt;
  const float dt = realDt * t.timeScale;
  t.deltaTime = dt;
  t.time += dt;
  tasks_.SetClocks(t.time, t.realtime, t.frameCount);

  RunStarts();

  accumulator_ += dt;
  int steps = 0;
  while (accumulator_ + 1e-6 >= Time::kFixedDeltaTime && steps < Time::kMaxStepsPerFrame) {
    t.inFixedStep = true;
    t.deltaTime = Time::kFixedDeltaTime;
    t.fixedTime += Time::kFixedDeltaTime;
    Dispatch(kFixed, [](Component* c) { c->FixedUpdate(); });
    for (auto& s : systems_) s.second->FixedStep(Time::kFixedDeltaTime);
    accumulator_ -= Time::kFixedDeltaTime;
    ++steps;
  }
  if (steps == Time::kMaxStepsPerFrame && accumulator_ > Time::kFixedDeltaTime) accumulator_ = 0;
  if (accumulator_ < 0) accumulator_ = 0;
  t.inFixedStep = false;
  t.deltaTime = dt;

  for (auto& s : systems_) s.second->EarlyUpdate(dt, realDt);
  Dispatch(kUpdate, [](Component* c) { c->Update(); });
  tasks_.Run(t.time, t.realtime, t.frameCount);
  for (auto& s : systems_) s.second->Update(dt, realDt);
  Dispatch(kLate, [](Component* c) { c->LateUpdate(); });
  for (auto& s : systems_) s.second->LateUpdate();

  ProcessDestroys();
  inFrame_ = false;
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    pendingScene_ = -1;
    LoadSceneNow(index);
  }
  input_.EndFrame();
}

// ---------------------------------------------------------------- scenes

int World::AddScene(SceneDef scene) {
  scenes_.push_back(std::move(scene));
  return static_cast<int>(scenes_.size()) - 1;
}

const std::string& World::activeSceneName() const {
  static const std::string none;
  return activeScene_ >= 0 ? scenes_[static_cast<std::size_t>(activeScene_)].name : none;
}

bool World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log::Warning("there is no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  pendingScene_ = buildIndex;
  return true;
}

void World::UnloadScene() {
  // Objects that an OnDestroy creates here belong to the old scene too, so they go in a further
  // pass; the cap only stops a pair of objects that keep recreating each other.
  const auto doomed = [this] {
    return std::any_of(roots_.begin(), roots_.end(), [](const auto& o) { return !o->surviveLoads_; });
  };
  for (int round = 0; round < 8 && doomed(); ++round) {
    for (std::size_t i = roots_.size(); i-- > 0;) {
      if (i >= roots_.size()) continue;
      SceneObject* o = roots_[i].get();
      if (!o->surviveLoads_) DestroyNow(o);
    }
    ProcessDestroys();
  }
  tasks_.CancelOwnerless();
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](const Ref<Component>& r) { return !r; }),
                    startQueue_.end());
  log::ForgetWarningsOnce();
  for (auto& s : systems_) s.second->OnSceneUnloaded();
}

void World::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log::Warning("there is no scene with build index " + std::to_string(buildIndex));
    return;
  }
  if (inFrame_ || loading_) {
    // The caller belongs to the scene being replaced and is still running.
    log::Warning("scene " + std::to_string(buildIndex) +
                 " was asked to load at once during a frame or a load; it loads at the end of the frame");
    pendingScene_ = buildIndex;
    return;
  }
  loading_ = true;
  UnloadScene();
  activeScene_ = buildIndex;
  BeginBuild();
  scenes_[static_cast<std::size_t>(buildIndex)].build(*this);
  EndBuild();
  loading_ = false;
}

// ---------------------------------------------------------------- application

template <class Fn>
void World::NotifyApplication(Fn&& call) {
  std::vector<Ref<Component>> targets;
  ForEachObject(
      [&](SceneObject& o) {
        for (auto& c : o.components_)
          if (c->live_ && (c->hooks_ & kHookApplication)) targets.emplace_back(c.get());
      },
      false);
  for (auto& r : targets)
    if (Component* c = r.get(); c && c->live_) call(c);
}

void World::SetTimeScale(float s) {
  const float scale = s < 0 ? 0 : s;
  if (applicationAway())
    timeScaleWhileAway_ = scale;
  else
    time_.timeScale = scale;
}

void World::SetAway(bool& reason, bool on) {
  const bool wasAway = applicationAway();
  reason = on;
  // A release while away never reaches the game, so nothing may stay held.
  if (on) input_.ReleaseAll();
  if (!wasAway && applicationAway()) {
    timeScaleWhileAway_ = time_.timeScale;
    time_.timeScale = 0;
  } else if (wasAway && !applicationAway()) {
    time_.timeScale = timeScaleWhileAway_;
  }
}

void World::NotifyPause(bool paused) {
  SetAway(paused_, paused);
  NotifyApplication([&](Component* c) { c->OnApplicationPause(paused); });
}
void World::NotifyFocus(bool focused) {
  SetAway(unfocused_, !focused);
  NotifyApplication([&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::NotifyQuit() {
  NotifyApplication([](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace eng
