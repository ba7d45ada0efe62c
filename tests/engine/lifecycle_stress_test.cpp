// Random switching, enabling, reparenting, creating and destroying, from outside the frame and
// from inside every hook, with a fixed seed: the lifecycle must stay consistent throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using namespace eng;

namespace {

// Holds the random source, the component handles and the tallies for one seed. The outer loop and
// the hooks draw from the same Random, so one extra draw anywhere changes everything that follows.
class Stress {
 public:
  explicit Stress(std::uint64_t seed) : random(seed) {}
  // Now and then changes a random component, or as often `self` when called from its hooks.
  void Act(World& w, Component* self = nullptr);
  // Now and then creates objects; what an Awake may do without switching itself on.
  void Spawn(World& w, Component* near = nullptr);

  Random random;
  std::vector<Ref<Component>> all;
  std::vector<std::pair<int, std::uint64_t>> updated;  // execution order and creation of each Update
  std::set<std::uint64_t> destroyed;
  int faults = 0;

 private:
  Component* Pick();
};
// Hooks take no argument for the stress state, so they find it here. It must be set before the
// world exists and stay set until the world is gone, because teardown calls hooks too.
Stress* g_stress = nullptr;

struct Actor : Component {
  bool on = false, awake = false;
  int starts = 0;
  // The flag is set last, so an OnEnable that arrives while Awake is still spawning counts as a
  // fault.
  void Awake() override {
    Check(awake);
    if (g_stress->random.Chance(30)) g_stress->Spawn(world(), this);
    awake = true;
  }
  void Start() override { Check(++starts != 1 || !on); }
  void OnEnable() override {
    Check(on || !awake);
    // Changed before Maybe, which may switch this component off again and reach OnDisable while
    // this call is still running.
    on = true;
    Maybe();
  }
  void OnDisable() override {
    Check(!on);
    on = false;
    Maybe();
  }
  void OnDestroy() override {
    // A component that is still on has missed its OnDisable, and a failed insert means a second
    // OnDestroy.
    Check(on || !g_stress->destroyed.insert(creationSeq()).second);
    Maybe();
  }
  void Tick() {
    Check(!on || starts != 1);
    g_stress->updated.push_back({executionOrder(), creationSeq()});
    g_stress->Act(world(), this);
  }
  // Sometimes acts, and sometimes switches its own object or its parent.
  void Maybe() {
    Stress& s = *g_stress;
    if (s.random.Chance(20)) s.Act(world(), this);
    if (s.random.Chance(3)) {
      SceneObject* o = gameObject();
      if (o->parent() && s.random.Chance(50)) o = o->parent();
      o->SetActive(!o->activeSelf());
    }
  }
  // Takes the broken condition, not the expected one: true adds one fault.
  static void Check(bool fault) { g_stress->faults += fault; }
};
struct Early : Actor {
  static constexpr int kExecutionOrder = -3;
  void Update() override { Tick(); }
  void LateUpdate() override { g_stress->Act(world(), this); }
};
struct Middle : Actor {
  void Update() override { Tick(); }
  void FixedUpdate() override { g_stress->Act(world(), this); }
};
struct Late : Actor {
  static constexpr int kExecutionOrder = 7;
  void Update() override { Tick(); }
};

template <class T>
void Add(SceneObject* o) {
  // AddComponent may run an Awake that spawns and comes back here. emplace_back begins only after
  // it returns, so the vector never grows in the middle of another insertion.
  g_stress->all.emplace_back(o->AddComponent<T>());
}

// Returns null for an empty list and also for a component destroyed since the handles were last
// cleaned up, so callers must check.
Component* Stress::Pick() {
  if (all.empty()) return nullptr;
  return all[static_cast<std::size_t>(random.Range(0, static_cast<int>(all.size())))].get();
}

void Stress::Spawn(World& w, Component* near) {
  if (all.size() > 300) return;  // keeps the population bounded
  Component* c = near && random.Chance(50) ? near : Pick();
  switch (random.Range(0, 3)) {
    case 0: {
      SceneObject* o = w.CreateObject("o");
      if (c && random.Chance(30)) o->SetParent(c->gameObject());
      const int kind = random.Range(0, 3);
      kind == 0 ? Add<Early>(o) : kind == 1 ? Add<Middle>(o) : Add<Late>(o);
      break;
    }
    case 1: {
      // Built once and kept across seeds, so the factory captures nothing and reaches the current
      // Stress through Add.
      static const Template pair("Pair", [](SceneObject& root) {
        Add<Late>(&root);
        Add<Early>(root.world().CreateObject("part", &root));
      });
      w.Instantiate(pair, vec3(0), quat(1, 0, 0, 0), c && random.Chance(50) ? c->gameObject() : nullptr);
      break;
    }
    default:
      if (c) Add<Middle>(c->gameObject());
  }
}

// Seven calls in ten do nothing, which keeps hooks that call each other from nesting without end.
// Destruction passes a second chance, so the population is not used up at once.
void Stress::Act(World& w, Component* self) {
  if (!random.Chance(30)) return;
  Component* c = self && random.Chance(50) ? self : Pick();
  if (!c || all.size() < 5) return Spawn(w, c);
  switch (random.Range(0, 9)) {
    case 0: Spawn(w, c); break;
    case 1:
    case 2: c->SetEnabled(!c->enabled()); break;
    case 3: c->SetReceivesUpdate(!c->receivesUpdate()); break;
    case 4:
    case 5: c->gameObject()->SetActive(!c->gameObject()->activeSelf()); break;
    case 6:
      if (random.Chance(30)) w.Destroy(c);
      break;
    case 7:
      if (random.Chance(20)) w.Destroy(c->gameObject());
      break;
    default:
      // Two different components may still sit on one object or on a parent and its child, so
      // SetParent is also asked for moves that would form a loop.
      if (Component* d = Pick(); d && d != c)
        c->gameObject()->SetParent(random.Chance(30) ? nullptr : d->gameObject(), random.Chance(50));
  }
}

TEST(LifecycleStressTest, HooksStayPairedAndListsOrderedUnderRandomChanges) {
  LogCapture quiet;  // moves refused during a teardown are logged
  for (std::uint64_t seed = 1; seed <= 32; ++seed) {
    Stress stress(seed);
    g_stress = &stress;
    {
      World world;
      world.AddScene({"Empty", [](World&) {}});
      for (int frame = 0; frame < 500; ++frame) {
        for (int k = 0; k < 6; ++k) stress.Act(world);
        // Emptied after the outside changes, so it holds this frame's Updates alone. The check
        // below wants each pair strictly greater than the last, so a repeat fails just as a step
        // back does.
        stress.updated.clear();
        world.Frame(0.016f);
        // Each Update once, in execution order and then creation order.
        EXPECT_TRUE(std::adjacent_find(stress.updated.begin(), stress.updated.end(), [](const auto& a, const auto& b) {
                      return !(a < b);
                    }) == stress.updated.end())
            << "seed " << seed << " frame " << frame;
        world.ForEachObject([&](SceneObject& o) {
          stress.faults += o.activeInHierarchy() != (o.activeSelf() && (!o.parent() || o.parent()->activeInHierarchy()));
          for (const auto& c : o.components()) {
            // The cast holds because every component in this world comes from Add with a type
            // derived from Actor.
            const auto* a = static_cast<const Actor*>(c.get());
            stress.faults += a->on != (a->awoken() && a->enabled() && o.activeInHierarchy());
          }
        });
        ASSERT_EQ(stress.faults, 0) << "seed " << seed << " frame " << frame;
        if (frame % 200 == 199) world.ReloadActiveScene();
        // Frees room under the spawn limit, which counts dead handles as well.
        std::erase_if(stress.all, [](const Ref<Component>& r) { return !r; });
      }
    }
    // Hooks called by the world's destructor can add faults after the last check in the loop, so
    // the sum is read once more.
    EXPECT_EQ(stress.faults, 0) << "seed " << seed << ", the world's own teardown";
    g_stress = nullptr;
  }
}

}  // namespace
