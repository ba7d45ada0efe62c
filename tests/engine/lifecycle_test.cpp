/*
 * Pins down when the world calls component hooks, in what order, and what happens when a hook
 * itself switches, creates, moves or destroys something. Recorder components append their id and
 * the hook's name to the shared g_calls; tests build objects, advance frames by hand and compare
 * that log. A component on an active object wakes as soon as it is added, unless a BeginBuild and
 * EndBuild pair or a template factory holds waking back until the parts are in place. Destruction
 * and scene reloads wait for the end of a frame, so tests step a frame before looking at the
 * result. Timed tasks, scene loads, world teardown and application notifications are covered after
 * the basic hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using namespace eng;

namespace {

// One list for all recorders, so the order between components can be compared as well as the order
// within one. Tests clear it again after their setup when the waking calls do not matter.
std::vector<std::string> g_calls;

struct Recorder : Component {
  std::string id;
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

struct EarlyRecorder : Recorder {
  static constexpr int kExecutionOrder = -10;
};
struct LateRecorder : Recorder {
  static constexpr int kExecutionOrder = 10;
};

// Counts only its starts; no per-frame hook.
struct StartCounter : Component {
  int starts = 0;
  void Start() override { ++starts; }
};

// The id is set after AddComponent returns. On an active object outside a build, Awake and
// OnEnable have already run by then and were logged without a name, so a test that checks those
// two needs a build, a template or an inactive object.
template <class T = Recorder>
T* AddRecorder(SceneObject* o, std::string id) {
  auto* r = o->AddComponent<T>();
  r->id = std::move(id);
  return r;
}

struct Spawner : Component {
  static constexpr int kExecutionOrder = -5;
  void Start() override {
    g_calls.push_back("spawner.Start");
    // The build holds the new component's Awake back until AddRecorder has set its id; without it
    // the log would show ".Awake" instead of "spawned.Awake".
    world().BeginBuild();
    AddRecorder<EarlyRecorder>(world().CreateObject("spawned"), "spawned");
    world().EndBuild();
  }
};

struct Killer : Component {
  // Runs before components of the default order, so the victim's Update is still to come in the
  // same pass, even when the victim was created first.
  static constexpr int kExecutionOrder = -1;
  Ref<SceneObject> victim;
  void Update() override { victim->SetActive(false); }
};

// Each test gets a fresh world, but g_calls is global and has to be cleared by hand. The world is
// destroyed after the test body has returned, so a hook that runs in that teardown must not read
// or write the body's locals.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  World world;
};

TEST_F(LifecycleTest, HooksRunInLifecycleOrderAcrossOneFrame) {
  Template t("Thing", [](SceneObject& root) { AddRecorder(&root, "a"); });
  world.Instantiate(t);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  // 0.02 s is exactly one physics step, so FixedUpdate shows up once, between Start and Update.
  world.Frame(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateAwakesAfterTheWholeTreeIsBuilt) {
  // Awake may look up a sibling component that the factory adds after it.
  struct Needy : Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = gameObject()->GetComponent<StartCounter>() != nullptr; }
  };
  Needy* needy = nullptr;
  Template t("Tree", [&](SceneObject& root) {
    // Added before the sibling it looks for: if Awake ran inside AddComponent, StartCounter would
    // not be there yet.
    needy = root.AddComponent<Needy>();
    root.AddComponent<StartCounter>();
  });
  world.Instantiate(t, vec3(1, 2, 3), quat(1, 0, 0, 0));
  ASSERT_NE(needy, nullptr);
  EXPECT_TRUE(needy->sawSibling);
  EXPECT_EQ(needy->gameObject()->position(), vec3(1, 2, 3));
}

TEST_F(LifecycleTest, TemplateCopiedInsideAwakeWakesOnlyItsOwnComponents) {
  // A manager's Awake that copies a template: the copy's components wake inside that call, the
  // rest of the outer build keeps its order, and no component is enabled before its Awake ends.
  struct Maker : Recorder {
    const Template* inner = nullptr;
    // Does not call Recorder's Awake; the two marks show what happens between the start and the
    // end of this call.
    void Awake() override {
      g_calls.push_back("maker.Awake begins");
      world().Instantiate(*inner);
      g_calls.push_back("maker.Awake ends");
    }
  };
  Template inner("Inner", [](SceneObject& root) { AddRecorder(&root, "inner"); });
  Template outer("Outer", [&](SceneObject& root) {
    // Setting inner after the component was added is early enough, because the factory holds Awake
    // back, and Awake dereferences it.
    AddRecorder<Maker>(&root, "maker")->inner = &inner;
    AddRecorder(&root, "after");
  });
  world.Instantiate(outer);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"maker.Awake begins", "inner.Awake", "inner.OnEnable",
                                               "maker.Awake ends", "maker.OnEnable", "after.Awake",
                                               "after.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentSwitchedOnInsideItsOwnAwakeIsEnabledAfterAwake) {
  // Placed switched off; its Awake reads a setting that switches it on, then finishes its setup.
  struct FromSetting : Component {
    bool ready = false, readyWhenEnabled = false;
    int enables = 0;
    void Awake() override {
      // Must not call OnEnable from here, since ready is still false. The switch is only noted,
      // and OnEnable follows once Awake has returned.
      SetEnabled(true);
      ready = true;
    }
    void OnEnable() override {
      ++enables;
      readyWhenEnabled = ready;
    }
  };
  world.BeginBuild();
  auto* c = world.CreateObject("o")->AddComponent<FromSetting>();
  // Awake still runs for a component that is switched off as long as its object is active; only
  // OnEnable depends on the switch.
  c->SetEnabled(false);
  world.EndBuild();
  // One call, not two: the switch inside Awake and the normal waking after it must not both enable
  // the component.
  EXPECT_EQ(c->enables, 1);
  EXPECT_TRUE(c->readyWhenEnabled);
}

TEST_F(LifecycleTest, InactiveObjectGetsNoCallsUntilActivated) {
  SceneObject* o = nullptr;
  Template t("Sleeper", [&](SceneObject& root) {
    o = &root;
    // Switched off inside the factory, before the tree wakes, so even Awake is held back, unlike
    // for a disabled component on an active object.
    root.SetActive(false);
    AddRecorder(&root, "s");
  });
  world.Instantiate(t);
  world.RunFrames(3, 0.02f);
  EXPECT_TRUE(g_calls.empty());
  // Awake and OnEnable run inside this call, while Start waits for the next frame.
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  g_calls.clear();
  world.Frame(0.02f);
  EXPECT_EQ(g_calls.front(), "s.Start");
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithTheParent) {
  SceneObject* parent = world.CreateObject("parent");
  parent->SetActive(false);
  SceneObject* child = world.CreateObject("child", parent);
  AddRecorder(child, "c");
  // The child's own switch was never touched; it is inactive only because its parent is.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_calls.clear();
  parent->SetActive(false);
  // Awake belongs to the first activation only. Switching off again gives the child a single
  // OnDisable, passed down from the parent.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

// Switches its own object back off or on from inside the hook that the switch caused.
struct Hider : Component {
  void OnEnable() override { gameObject()->SetActive(false); }
};
struct Stubborn : Component {
  void OnDisable() override { gameObject()->SetActive(true); }
};

TEST_F(LifecycleTest, SwitchingOffInsideOnEnableKeepsTheChildrenAsleep) {
  SceneObject* panel = world.CreateObject("panel");
  // Keeps Hider from waking when it is added. Its OnEnable then runs inside SetActive(true) below,
  // when the child already exists and could be woken by mistake.
  panel->SetActive(false);
  panel->AddComponent<Hider>();
  SceneObject* child = world.CreateObject("child", panel);
  AddRecorder(child, "c");
  panel->SetActive(true);
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_FALSE(child->activeInHierarchy());
  world.Frame(0.02f);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, SwitchingBackOnInsideOnDisableLeavesEverythingRunning) {
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<Stubborn>();
  auto* own = AddRecorder(o, "own");
  SceneObject* child = world.CreateObject("child", o);
  auto* kid = AddRecorder(child, "kid");
  world.Frame(0.01f);
  // Stubborn's OnDisable switches the object on again before this call returns, and that later
  // request has to win for the child too.
  o->SetActive(false);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_TRUE(child->activeInHierarchy());
  g_calls.clear();
  world.Frame(0.01f);
  // Exactly one Update each: a component that was switched off and on in one go must be neither
  // lost from the per-frame list nor entered twice.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "own.Update"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "kid.Update"), 1);
  // Switching off still works once the stubborn component is gone.
  world.Destroy(o->GetComponent<Stubborn>());
  // Destruction waits for the end of the frame. Without this step Stubborn would still be there
  // and undo the next switch-off.
  world.Frame(0.01f);
  g_calls.clear();
  o->SetActive(false);
  // An object's own components are told before those of its children.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"own.OnDisable", "kid.OnDisable"}));
  EXPECT_FALSE(own->isActiveAndEnabled());
  EXPECT_FALSE(kid->isActiveAndEnabled());
}

TEST_F(LifecycleTest, ChildLeavingDuringItsParentsSwitchOffLeavesNoSiblingOn) {
  // Goes back to its pool when switched off, as pooled effects do.
  struct Pooled : Component {
    SceneObject* pool = nullptr;
    void OnDisable() override { gameObject()->SetParent(pool); }
  };
  SceneObject* pool = world.CreateObject("pool");
  SceneObject* holder = world.CreateObject("holder");
  world.CreateObject("effect", holder)->AddComponent<Pooled>()->pool = pool;
  SceneObject* sibling = world.CreateObject("sibling", holder);
  auto* r = AddRecorder(sibling, "s");
  // The effect leaves holder's list of children while holder is still going through them. A plain
  // walk by index would then step over the sibling and leave it on.
  holder->SetActive(false);
  EXPECT_EQ(pool->childCount(), 1);
  EXPECT_FALSE(sibling->activeInHierarchy());
  EXPECT_FALSE(r->isActiveAndEnabled());
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "s.OnDisable"), 1);
}

TEST_F(LifecycleTest, ExecutionOrderDecidesStartAndUpdateOrder) {
  // All four are added inside a build, in an order that differs from their execution order. mid1
  // and mid2 share the default order, so creation decides between them.
  world.BeginBuild();
  SceneObject* o = world.CreateObject("o");
  AddRecorder<LateRecorder>(o, "late");
  AddRecorder<Recorder>(o, "mid1");
  AddRecorder<EarlyRecorder>(o, "early");
  AddRecorder<Recorder>(o, "mid2");
  world.EndBuild();
  g_calls.clear();
  world.Frame(0.01f);  // no physics step in this frame
  // Every Start comes before the first Update, and every Update before the first LateUpdate: the
  // phases run across all components, not component by component.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"early.Start", "mid1.Start", "mid2.Start", "late.Start", "early.Update",
                                               "mid1.Update", "mid2.Update", "late.Update", "early.LateUpdate",
                                               "mid1.LateUpdate", "mid2.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, StartsGoByOrderThenCreationWhateverOrderTheyWereSwitchedOnIn) {
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 12; ++i) {
    SceneObject* o = world.CreateObject("o");
    o->SetActive(false);
    const std::string id = std::to_string(i);
    // The remainder picks the type: 0, 3, 6 and 9 are late, 1, 4, 7 and 10 use the default order,
    // and 2, 5, 8 and 11 are early.
    if (i % 3 == 0)
      AddRecorder<LateRecorder>(o, "late" + id);
    else if (i % 3 == 1)
      AddRecorder<Recorder>(o, "mid" + id);
    else
      AddRecorder<EarlyRecorder>(o, "early" + id);
    objects.push_back(o);
  }
  // Switched on last made first, then a few again in creation order: runs of every length.
  for (int i : {11, 10, 9, 8, 7, 6, 5}) objects[static_cast<std::size_t>(i)]->SetActive(true);
  for (int i : {0, 1, 2, 3, 4}) objects[static_cast<std::size_t>(i)]->SetActive(true);
  g_calls.clear();
  world.Frame(0.01f);
  std::vector<std::string> starts;
  for (const std::string& call : g_calls)
    if (call.ends_with(".Start")) starts.push_back(call);
  // Within a group creation decides, not the time of switching on: object 11 was switched on
  // before object 2, yet early2 starts first.
  EXPECT_EQ(starts, (std::vector<std::string>{"early2.Start", "early5.Start", "early8.Start", "early11.Start",
                                              "mid1.Start", "mid4.Start", "mid7.Start", "mid10.Start", "late0.Start",
                                              "late3.Start", "late6.Start", "late9.Start"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringStartStartInTheSameFrameAfterTheBatch) {
  // Spawner's order of -5 puts it ahead of b in the batch, and the object it makes has -10,
  // earlier than both. Start follows the batches, so that object waits for b, but in Update it
  // already has its sorted place and runs first.
  world.CreateObject("a")->AddComponent<Spawner>();
  AddRecorder(world.CreateObject("b"), "b");
  g_calls.clear();
  world.Frame(0.01f);
  // The object made while the batch started (earlier order) still starts after the batch.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"spawner.Start", "spawned.Awake", "spawned.OnEnable", "b.Start",
                                               "spawned.Start", "spawned.Update", "b.Update", "spawned.LateUpdate",
                                               "b.LateUpdate"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
  struct StepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* c = world.CreateObject("c")->AddComponent<StepCounter>();
  world.RunFrames(60, 1.0f / 60.0f);  // one second
  // One second at 0.02 s a step gives 50 steps. At time scale zero none are added, and 30 frames
  // of 1/60 s at double speed make another second, so the count ends at 100.
  EXPECT_EQ(c->steps, 50);
  world.SetTimeScale(0);
  world.RunFrames(60, 1.0f / 60.0f);
  EXPECT_EQ(c->steps, 50);
  world.SetTimeScale(2);
  world.RunFrames(30, 1.0f / 60.0f);  // half a second at double speed
  EXPECT_EQ(c->steps, 100);
  // A long hitch takes at most the catch-up cap.
  world.SetTimeScale(1);
  // Catching up on a whole second would take 50 steps; the cap decides how many of them run in
  // this one frame.
  world.Frame(1.0f);
  EXPECT_EQ(c->steps, 100 + Time::kMaxStepsPerFrame);
}

TEST_F(LifecycleTest, DisabledComponentLeavesPerFrameListsAndReturns) {
  auto* r = AddRecorder(world.CreateObject("o"), "r");
  world.Frame(0.01f);
  g_calls.clear();
  r->SetEnabled(false);
  world.Frame(0.01f);
  // OnDisable comes from SetEnabled itself; the frame after it adds nothing.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
  g_calls.clear();
  r->SetEnabled(true);
  world.Frame(0.01f);
  // Coming back brings neither a second Awake nor a second Start, and Update runs again in the
  // very next frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksAreNotListed) {
  for (int i = 0; i < 100; ++i) world.CreateObject("idle")->AddComponent<StartCounter>();
  AddRecorder(world.CreateObject("busy"), "busy");
  world.Frame(0.01f);
  // The hundred idle components override Start alone, so only the busy one takes up a place in the
  // list.
  EXPECT_EQ(world.updateListSize(), 1u);
  auto* r = world.Find("busy")->GetComponent<Recorder>();
  // Stops Update without switching the component off.
  r->SetReceivesUpdate(false);
  world.Frame(0.01f);
  EXPECT_EQ(world.updateListSize(), 0u);
}

TEST_F(LifecycleTest, TogglingBetweenFramesListsAComponentOnceInItsPlace) {
  auto* a = AddRecorder<LateRecorder>(world.CreateObject("a"), "a");
  auto* b = AddRecorder(world.CreateObject("b"), "b");
  AddRecorder<EarlyRecorder>(world.CreateObject("c"), "c");
  world.Frame(0.001f);
  // Each pass makes a and b leave and come back with no frame in between, so a list that put off
  // its removals could end up holding them twice.
  for (int i = 0; i < 3; ++i) {
    a->SetReceivesUpdate(false);
    a->SetReceivesUpdate(true);
    b->SetEnabled(false);
    b->SetEnabled(true);
  }
  b->SetReceivesUpdate(false);
  // Read with no frame in between, so the size must be right at once and not only after the next
  // dispatch.
  EXPECT_EQ(world.updateListSize(), 2u);
  b->SetReceivesUpdate(true);
  EXPECT_EQ(world.updateListSize(), 3u);
  g_calls.clear();
  world.Frame(0.001f);
  std::erase_if(g_calls, [](const std::string& s) { return !s.ends_with(".Update"); });
  // The exact reverse of the creation order, because the execution orders are -10, the default and
  // 10.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Update", "b.Update", "a.Update"}));
  EXPECT_EQ(world.updateListSize(), 3u);
}

TEST_F(LifecycleTest, AComponentLeavesThePerStepListAloneAndComesBackInItsPlace) {
  auto* a = AddRecorder<LateRecorder>(world.CreateObject("a"), "a");
  auto* b = AddRecorder(world.CreateObject("b"), "b");
  AddRecorder<EarlyRecorder>(world.CreateObject("c"), "c");
  world.Frame(0.001f);
  const auto fixedAndUpdates = [] {
    std::vector<std::string> out;
    for (const std::string& s : g_calls)
      if (s.ends_with(".FixedUpdate") || s.ends_with(".Update")) out.push_back(s);
    return out;
  };
  // The first pass takes b out of the physics list and the second puts it back. a leaves and
  // returns in both passes, so its place is tested with and without b in the list.
  for (bool on : {false, true}) {
    b->SetReceivesFixedUpdate(on);
    a->SetReceivesFixedUpdate(false);
    a->SetReceivesFixedUpdate(true);
    EXPECT_EQ(b->receivesFixedUpdate(), on);
    EXPECT_TRUE(b->receivesUpdate());
    g_calls.clear();
    // One step's worth of time, so each listed component should get exactly one FixedUpdate.
    world.Frame(Time::kFixedDeltaTime);
    std::vector<std::string> expected{"c.FixedUpdate", "b.FixedUpdate", "a.FixedUpdate", "c.Update", "b.Update", "a.Update"};
    if (!on) std::erase(expected, "b.FixedUpdate");
    EXPECT_EQ(fixedAndUpdates(), expected) << on;
  }
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadNullAfterIt) {
  SceneObject* o = world.CreateObject("doomed");
  SceneObject* child = world.CreateObject("child", o);
  auto* r = AddRecorder(child, "r");
  // One handle to the object and one to a component on its child, because destroying the parent
  // has to clear both.
  Ref<SceneObject> ref(o);
  Ref<Recorder> compRef(r);
  world.Frame(0.001f);
  g_calls.clear();
  world.Destroy(o);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  world.Frame(0.001f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(ref.get(), nullptr);
  // The doomed object still takes part in the whole frame; OnDisable and OnDestroy follow after
  // LateUpdate. The frames are too short for a physics step, so no FixedUpdate appears.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedWhileItsObjectIsDestroyedWakesAndGoesWithIt) {
  struct Note : Recorder {
    // Named in the constructor because it is added outside a build and wakes at once, before
    // anyone could set the id.
    Note() { id = "note"; }
  };
  struct LeavesANote : Component {
    void OnDisable() override { gameObject()->AddComponent<Note>(); }
  };
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<LeavesANote>();
  AddRecorder(o, "r");
  world.Frame(0.001f);
  world.Destroy(o);
  g_calls.clear();
  world.Frame(0.001f);
  // The note wakes but is not enabled on an object that is going away, so it gets no OnDisable
  // either. Its OnDestroy still comes, to match its Awake.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "note.Awake", "r.OnDisable", "r.OnDestroy",
                                               "note.OnDestroy"}));
}

TEST_F(LifecycleTest, DyingObjectStaysOffAndWhatItsHooksCreateInItIsTornDownToo) {
  // The first part hands over to the second when it is switched off, as a control scheme does;
  // the second leaves a spark under the object when it goes. The second is not switched on
  // while its object is destroyed.
  struct Spark : Recorder {
    Spark() { id = "spark"; }
  };
  struct Second : Recorder {
    Second() { id = "second"; }
    void OnDestroy() override {
      Recorder::OnDestroy();
      world().CreateObject("spark", gameObject())->AddComponent<Spark>();
    }
  };
  struct First : Recorder {
    First() { id = "first"; }
    Second* second = nullptr;
    void OnDisable() override {
      Recorder::OnDisable();
      // The object is already being destroyed here, so this must not lead to OnEnable; the
      // expected log has no such call for the second part.
      second->SetEnabled(true);
    }
  };
  world.BeginBuild();
  SceneObject* o = world.CreateObject("o");
  auto* second = o->AddComponent<Second>();
  second->SetEnabled(false);
  o->AddComponent<First>()->second = second;
  world.EndBuild();
  world.Destroy(o);
  world.Frame(0.001f);
  // The suffix without a dot also matches FixedUpdate and LateUpdate, which leaves only waking,
  // switching and destroying in the log.
  std::erase_if(g_calls, [](const std::string& s) { return s.ends_with("Update") || s.ends_with("Start"); });
  // The spark is a new object made in the middle of the teardown. It wakes and is enabled as
  // usual, and is then taken down after the components of the object it hangs under.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"second.Awake", "first.Awake", "first.OnEnable", "first.OnDisable",
                                               "second.OnDestroy", "spark.Awake", "spark.OnEnable", "first.OnDestroy",
                                               "spark.OnDisable", "spark.OnDestroy"}));
}

TEST_F(LifecycleTest, ChildCannotEscapeItsParentsDestruction) {
  // Goes back to its pool when switched off; while its parent is destroyed it cannot, or it
  // would live on with components that were already told OnDestroy.
  struct Pooled : Recorder {
    SceneObject* pool = nullptr;
    Pooled() { id = "effect"; }
    void OnDisable() override {
      Recorder::OnDisable();
      // The same move succeeds when the parent is merely switched off, as an earlier test shows.
      // Here it is refused, and the refusal is logged with the object's name.
      gameObject()->SetParent(pool);
    }
  };
  SceneObject* pool = world.CreateObject("pool");
  SceneObject* holder = world.CreateObject("holder");
  world.CreateObject("effect", holder)->AddComponent<Pooled>()->pool = pool;
  world.Frame(0.001f);
  world.Destroy(holder);
  g_calls.clear();
  LogCapture log;
  world.Frame(0.001f);
  // Checked along with the lookup below, since an escaped effect would show up as a child of the
  // pool.
  EXPECT_EQ(pool->childCount(), 0);
  EXPECT_EQ(world.Find("effect"), nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"effect.Update", "effect.LateUpdate", "effect.OnDisable",
                                               "effect.OnDestroy"}));
  EXPECT_EQ(log.CountContaining("cannot move 'effect'"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
  Ref<SceneObject> ref(world.CreateObject("popup"));
  world.Destroy(ref.get(), 2.0f);
  // 99 frames of 0.02 s make 1.98 s, just short of the delay; the two that follow bring it to 2.02
  // s.
  world.RunFrames(99, 0.02f);
  EXPECT_TRUE(ref);
  world.RunFrames(2, 0.02f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SwitchingOffInTheSameDispatchStopsLaterCalls) {
  SceneObject* victim = world.CreateObject("victim");
  AddRecorder(victim, "v");
  world.CreateObject("k")->AddComponent<Killer>()->victim = victim;
  world.Frame(0.01f);
  // The victim was active when the frame began, so its Update was due in this pass. The switch has
  // to count at once, not from the next frame.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "v.Update"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "v.OnDisable"), 1);
}

// ------------------------------------------------------------------ tasks

TEST_F(LifecycleTest, GameTimeTaskWaitsWhileTimeScaleIsZeroRealTimeTaskDoesNot) {
  // The tasks need a component as their owner; StartCounter serves as one with no per-frame hook.
  auto* c = world.CreateObject("o")->AddComponent<StartCounter>();
  int game = 0, real = 0;
  c->After(0.5, [&] { ++game; });
  c->AfterRealtime(0.5, [&] { ++real; });
  world.SetTimeScale(0);
  // 30 frames make 0.6 s of real time, past the wait of 0.5 s, while game time stands still. The
  // 24 frames after that give 0.48 s of game time, and two more reach 0.52 s.
  world.RunFrames(30, 0.02f);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  world.SetTimeScale(1);
  world.RunFrames(24, 0.02f);
  EXPECT_EQ(game, 0);
  world.RunFrames(2, 0.02f);
  EXPECT_EQ(game, 1);
}

TEST_F(LifecycleTest, WaitsEndOnTheFrameThatReachesThemDespiteFloatSteps) {
  // Frame times of 0.02 s summed in float fall just short of 0.1 after five frames. The zero
  // waits queued every frame must not hold back the tasks that are due.
  struct Busy : Component {
    void Update() override {
      After(0, [] {});
      NextFrame([] {});
    }
  };
  auto* c = world.CreateObject("o")->AddComponent<Busy>();
  // Moves the clocks off zero first, so each wait is added to a time that already carries
  // rounding.
  world.RunFrames(3, 0.02f);
  struct Case {
    double delay;
    int frames;
  };
  int game = 0, real = 0;
  // Each frame count is the delay divided by 0.02 s. A wait of 0.1 s must not fire in the first
  // four frames and must fire in the fifth, on both clocks.
  for (const Case& k : {Case{0.02, 1}, Case{0.1, 5}, Case{0.5, 25}, Case{2.0, 100}}) {
    game = real = 0;
    c->After(k.delay, [&] { ++game; });
    c->AfterRealtime(k.delay, [&] { ++real; });
    world.RunFrames(k.frames - 1, 0.02f);
    EXPECT_EQ(game + real, 0) << k.delay;
    world.Frame(0.02f);
    EXPECT_EQ(game, 1) << k.delay;
    EXPECT_EQ(real, 1) << k.delay;
  }
}

TEST_F(LifecycleTest, ZeroWaitFiresOnTheNextFrameNotInsideTheCall) {
  auto* c = world.CreateObject("o")->AddComponent<StartCounter>();
  int fired = 0;
  std::function<void()> again;
  again = [&] {
    ++fired;
    // Run in the same frame, this chain would never end and the frame would not return.
    c->After(0, again);  // a chain of zero waits advances one step per frame
  };
  c->After(0, again);
  EXPECT_EQ(fired, 0);
  world.Frame(0.02f);
  EXPECT_EQ(fired, 1);
  world.Frame(0.02f);
  EXPECT_EQ(fired, 2);
}

TEST_F(LifecycleTest, TasksStopWithTheirOwnerAndOnCancel) {
  SceneObject* o = world.CreateObject("o");
  auto* c = o->AddComponent<StartCounter>();
  int a = 0, b = 0, d = 0;
  TaskHandle ha = c->After(0.1, [&] { ++a; });
  TaskHandle h = c->After(0.1, [&] { ++b; });
  // Cancels one of two tasks that have the same owner and delay; the other must stay pending.
  h.Cancel();
  EXPECT_TRUE(ha.pending());
  // Switching the object off ends its tasks for good, so ha is no longer pending although its time
  // was never reached.
  o->SetActive(false);
  o->SetActive(true);  // switched back on: the task does not resume
  // A component that restarts its task when none is pending must see that it has none.
  EXPECT_FALSE(ha.pending());
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(h.pending());
  TaskHandle hd = c->After(0.1, [&] { ++d; });
  world.Destroy(o);
  // The owner goes at the end of this frame, after 0.02 s of the 0.1 s wait, so the task ends
  // before it could fire.
  world.Frame(0.02f);
  EXPECT_FALSE(hd.pending());
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(d, 0);
}

// ------------------------------------------------------------------ scenes

TEST_F(LifecycleTest, ReloadRebuildsEveryComponentAndKeepsSurvivors) {
  int builds = 0;
  Ref<SceneObject> survivor;
  world.AddScene({"Level", [&](World& w) {
                    ++builds;
                    w.CreateObject("plain")->AddComponent<StartCounter>();
                    // The builder runs again on a reload, when the survivor is still there;
                    // without this check a second keeper would be made.
                    if (!survivor) {
                      survivor = w.CreateObject("keeper");
                      survivor->AddComponent<StartCounter>();
                      w.DontDestroyOnLoad(survivor.get());
                    }
                  }});
  world.LoadSceneNow(0);
  world.Frame(0.02f);
  Ref<StartCounter> first(world.Find("plain")->GetComponent<StartCounter>());
  auto* keeperCounter = survivor->GetComponent<StartCounter>();
  int stale = 0;
  first->After(1.0, [&] { ++stale; });
  world.SetTimeScale(0.5f);

  world.ReloadActiveScene();
  EXPECT_TRUE(first);  // the reload happens at the end of the frame
  world.Frame(0.02f);
  EXPECT_FALSE(first);
  EXPECT_EQ(builds, 2);
  ASSERT_TRUE(survivor);
  // The same pointer and a start count still at one show that the survivor was kept, not rebuilt
  // and started again.
  EXPECT_EQ(survivor->GetComponent<StartCounter>(), keeperCounter);
  EXPECT_EQ(keeperCounter->starts, 1);
  EXPECT_FLOAT_EQ(world.timeScale(), 0.5f);  // the time scale survives a reload
  // 200 frames of 0.02 s at half speed make 2 s of game time, well past the stale task's 1 s, so
  // it would have fired if it had outlived its owner.
  world.RunFrames(200, 0.02f);
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(world.Find("plain")->GetComponent<StartCounter>()->starts, 1);
}

TEST_F(LifecycleTest, ObjectsMadeWhileTheOldSceneUnloadsGoWithIt) {
  // Leaves a puff of smoke when it goes; the smoke ticks on a timer of its own.
  struct Smoke : Component {
    int* ticks = nullptr;
    void Start() override { After(0.1, [this] { ++*ticks; }); }
  };
  struct Smoker : Component {
    int* ticks = nullptr;
    // Also runs when the fixture's world is destroyed, after the test's ticks variable is gone, so
    // the pointer may be stored here but not followed.
    void OnDestroy() override {
      auto* s = world().CreateObject("smoke")->AddComponent<Smoke>();
      s->ticks = ticks;
      // A second timer, set from outside: the smoke may be gone before its Start gets to set the
      // first one.
      s->After(0.1, [t = ticks] { ++*t; });
    }
  };
  int ticks = 0;
  world.AddScene({"Level", [&](World& w) { w.CreateObject("chimney")->AddComponent<Smoker>()->ticks = &ticks; }});
  world.LoadSceneNow(0);
  world.Frame(0.02f);
  world.ReloadActiveScene();
  world.Frame(0.02f);
  EXPECT_EQ(world.Find("smoke"), nullptr);
  EXPECT_NE(world.Find("chimney"), nullptr);
  // 0.4 s of frames, four times the delay of either timer, so one that was left behind would show
  // in ticks.
  world.RunFrames(20, 0.02f);
  EXPECT_EQ(ticks, 0);
}

TEST_F(LifecycleTest, ImmediateLoadAskedForInsideAFrameWaitsForItsEnd) {
  // The caller is part of the scene being replaced, so the load cannot happen under it.
  struct Restarter : Component {
    int updates = 0;
    void Update() override {
      world().LoadSceneNow(0);
      // Touches the component after the request. If the scene were replaced inside the call, this
      // would write to a destroyed object.
      ++updates;
    }
  };
  int builds = 0;
  world.AddScene({"Level", [&](World& w) {
                    ++builds;
                    w.CreateObject("restarter")->AddComponent<Restarter>();
                  }});
  world.LoadSceneNow(0);
  Ref<Restarter> first(world.Find("restarter")->GetComponent<Restarter>());
  LogCapture log;
  world.Frame(0.02f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_FALSE(first);
  EXPECT_EQ(builds, 2);
  // The new scene is built at the end of the frame, so its restarter has not had an Update yet and
  // has not asked for another load.
  EXPECT_EQ(world.Find("restarter")->GetComponent<Restarter>()->updates, 0);
}

TEST_F(LifecycleTest, ImmediateLoadAskedForWhileASceneIsBuiltWaitsForTheEndOfTheNextFrame) {
  // A start-up scene whose only component moves on to the game scene as it wakes.
  struct Boot : Component {
    void Awake() override { world().LoadSceneNow(1); }
  };
  world.AddScene({"Boot", [](World& w) { w.CreateObject("boot")->AddComponent<Boot>(); }});
  // Scenes are numbered in the order they are added, so Boot is 0 and this one is 1.
  world.AddScene({"Game", [](World& w) { w.CreateObject("game"); }});
  LogCapture log;
  world.LoadSceneNow(0);
  // The outer load finishes with its own scene in place; the one asked for in Awake is only
  // pending until a frame has run.
  EXPECT_NE(world.Find("boot"), nullptr);
  EXPECT_TRUE(world.loadPending());
  world.Frame(0.02f);
  EXPECT_EQ(world.Find("boot"), nullptr);
  EXPECT_NE(world.Find("game"), nullptr);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(LifecycleTest, LoadingAnUnknownSceneWarnsAndKeepsTheScene) {
  world.AddScene({"Only", [](World& w) { w.CreateObject("x"); }});
  world.LoadSceneNow(0);
  LogCapture log;
  // The only scene has index 0. The request is turned down at once and leaves nothing pending, so
  // the frame after it changes nothing and adds no second warning.
  EXPECT_FALSE(world.LoadScene(1));
  world.Frame(0.02f);
  EXPECT_NE(world.Find("x"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(WorldTeardownTest, ObjectsGoBeforeSystemsEvenThoseMadeWhileTheWorldGoes) {
  // A system that components register with, as physics does; it must be empty when it goes.
  struct Registry : System {
    int members = 0;
    int* leftAtEnd = nullptr;
    ~Registry() override { *leftAtEnd = members; }
  };
  struct Member : Component {
    bool leavesDebris = false;
    // The hooks use the registry without a null check, so it has to outlive every component,
    // including those made during teardown.
    void OnEnable() override { ++world().GetSystem<Registry>()->members; }
    void OnDisable() override { --world().GetSystem<Registry>()->members; }
    void OnDestroy() override {
      // The debris keeps leavesDebris false, so it leaves nothing behind itself and the teardown
      // comes to an end.
      if (leavesDebris) world().CreateObject("debris")->AddComponent<Member>();
    }
  };
  // Starts at -1 so that a registry whose destructor never ran cannot pass for an empty one. It is
  // declared outside the block because that destructor writes to it.
  int left = -1;
  {
    World w;
    w.AddSystem<Registry>().leftAtEnd = &left;
    SceneObject* a = w.CreateObject("a");
    a->AddComponent<Member>()->leavesDebris = true;
    // A child leaves debris as well, so objects are made from two depths of the tree while the
    // world goes.
    w.CreateObject("b", a)->AddComponent<Member>()->leavesDebris = true;
    w.Frame(0.02f);
  }
  EXPECT_EQ(left, 0);
}

TEST_F(LifecycleTest, ApplicationNotificationsReachLiveListeners) {
  struct Listener : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* live = world.CreateObject("a")->AddComponent<Listener>();
  SceneObject* off = world.CreateObject("b");
  auto* asleep = off->AddComponent<Listener>();
  // This listener was awake and enabled until now; being inactive is enough to be passed over.
  off->SetActive(false);
  world.NotifyFocus(false);
  world.NotifyPause(true);
  world.NotifyQuit();
  // The calls arrive inside the Notify functions, in the order they were made, with no frame
  // needed to deliver them.
  EXPECT_EQ(live->seen, (std::vector<std::string>{"blur", "pause", "quit"}));
  EXPECT_TRUE(asleep->seen.empty());
}

}  // namespace
