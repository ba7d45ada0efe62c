#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/subscription.h"
#include "engine/world.h"

using namespace eng;

TEST(RandomTest, DrawRules) {
  Random r(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 6);  // the upper bound is excluded
    sawLow |= v == 3;
    sawHigh |= v == 6;
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(r.Chance(0));
    EXPECT_TRUE(r.Chance(100));
  }
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(7), b(7), c(8);
  std::vector<int> va, vb, vc;
  for (int i = 0; i < 20; ++i) {
    va.push_back(a.Range(0, 1000));
    vb.push_back(b.Range(0, 1000));
    vc.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(va, vb);
  EXPECT_NE(va, vc);
}

TEST(EventTest, ListenersChangedDuringInvokeTakeEffectNextTime) {
  Event<int> e;
  std::vector<int> calls;
  ListenerId second = 0;
  e.Subscribe([&](int v) {
    calls.push_back(v);
    e.Unsubscribe(second);
    e.Subscribe([&](int w) { calls.push_back(w * 100); });
  });
  second = e.Subscribe([&](int v) { calls.push_back(-v); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{2, 200}));
}

TEST(EventTest, ListenerMayUnsubscribeItselfOrSubscribeOthersAndGoOnRunning) {
  // A one-shot listener: it removes itself, then still uses what it captured.
  Event<> e;
  std::vector<std::string> seen;
  ListenerId once = 0;
  const std::string label = "a label long enough to live on the heap";
  once = e.Subscribe([&, label] {
    e.Unsubscribe(once);
    seen.push_back(label);
  });
  e.Subscribe([&, label] {
    for (int i = 0; i < 8; ++i) e.Subscribe([] {});  // the listener list grows under this call
    seen.push_back(label + "!");
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{label, label + "!", label + "!"}));
  EXPECT_EQ(e.size(), 17u);
}

// The list lives in a scene object: a subscription removes its listener while the owner lives and
// leaves the list alone once the owner is destroyed.
struct Announcer : Component {
  Event<int> said;
};

TEST(SubscriptionTest, RemovesItsListenerAndOutlivesTheListsOwner) {
  World w;
  auto* announcer = w.CreateObject("a")->AddComponent<Announcer>();
  std::vector<int> heard;
  {
    Subscription kept(*announcer, announcer->said, [&](int v) { heard.push_back(v); });
    Subscription moved = std::move(kept);
    EXPECT_FALSE(kept.active());
    EXPECT_TRUE(moved.active());
    announcer->said.Invoke(1);
  }
  announcer->said.Invoke(2);
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_EQ(announcer->said.size(), 0u);

  Subscription late(*announcer, announcer->said, [&](int v) { heard.push_back(v); });
  w.Destroy(announcer->gameObject());
  w.Frame(0.02f);
  EXPECT_FALSE(late.active());
  late.Cancel();  // the list is gone with its owner; nothing is touched
}

TEST(TransformTest, HierarchyComposesAndReparentingKeepsWorldPose) {
  World w;
  SceneObject* parent = w.CreateObject("p");
  parent->SetPosition(vec3(10, 0, 0));
  parent->SetRotation(FromEuler(vec3(0, 90, 0)));
  SceneObject* child = w.CreateObject("c", parent);
  child->SetLocalPosition(vec3(0, 0, 1));  // one unit along the parent's forward (+x in the world)
  EXPECT_NEAR(glm::distance(child->position(), vec3(11, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(child->forward(), vec3(1, 0, 0)), 0, 1e-5);
  parent->SetPosition(vec3(0, 5, 0));
  EXPECT_NEAR(glm::distance(child->position(), vec3(1, 5, 0)), 0, 1e-5);
  child->SetParent(nullptr, true);
  EXPECT_NEAR(glm::distance(child->position(), vec3(1, 5, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(child->forward(), vec3(1, 0, 0)), 0, 1e-5);
}

TEST(TransformTest, ObjectsWithCollidersAreQueuedOnceForEveryMoveTheyHaveNotBeenTakenFor) {
  // The physics layer takes the queue and clears each object's mark, whether or not it reads
  // the new pose; every later move of an ancestor must queue the object again.
  World w;
  SceneObject* holder = w.CreateObject("holder");
  SceneObject* box = w.CreateObject("box", holder);
  SceneObject* late = w.CreateObject("late", holder);
  box->AddColliderRef();
  const auto take = [&] {
    std::vector<SceneObject*> out;
    std::vector<Ref<SceneObject>> moved;
    w.TakeMovedColliders(moved);
    for (auto& r : moved)
      if (SceneObject* o = r.get()) {
        o->ClearMoveQueued();
        out.push_back(o);
      }
    return out;
  };
  holder->SetPosition(vec3(1, 0, 0));
  holder->SetRotation(FromEuler(vec3(0, 30, 0)));
  EXPECT_EQ(take(), std::vector<SceneObject*>{box});
  holder->SetPosition(vec3(2, 0, 0));  // nobody read a pose since the last move
  EXPECT_EQ(take(), std::vector<SceneObject*>{box});
  late->AddColliderRef();  // gains a collider while the holder's poses are still stale
  holder->SetPosition(vec3(3, 0, 0));
  box->SetLocalPosition(vec3(0, 1, 0));
  EXPECT_EQ(take(), (std::vector<SceneObject*>{box, late}));
  EXPECT_NEAR(glm::distance(box->position(), vec3(3, 1, 0)), 0, 1e-5);
  EXPECT_TRUE(take().empty());
}

TEST(TransformTest, APositionOrRotationReadAloneHasTheBitsOfTheWholePoseAndFollowsEveryMoveAbove) {
  // Two equal chains, moved alike: the first has its leaf's position and rotation read after
  // every move, the second only its whole pose at the end.
  World w;
  SceneObject* chains[2][3];
  for (auto& c : chains) {
    c[0] = w.CreateObject("grandparent");
    c[1] = w.CreateObject("parent", c[0]);
    c[2] = w.CreateObject("leaf", c[1]);
  }
  using Move = std::function<void(SceneObject* const*)>;
  struct Step {
    const char* what;
    std::vector<Move> moves;
  };
  const Step steps[] = {
      {"placed, with negative zeros",
       {[](SceneObject* const* c) { c[0]->SetPosition(vec3(-0.f, 3, 1e-7f)); },
        [](SceneObject* const* c) { c[0]->SetRotation(FromEuler(vec3(0, 90, 0))); },
        [](SceneObject* const* c) { c[1]->SetLocalPosition(vec3(0, -0.f, 2)); },
        [](SceneObject* const* c) { c[1]->SetLocalScale(vec3(2, 1, 0.5f)); },
        [](SceneObject* const* c) { c[2]->SetLocalPosition(vec3(1, -0.f, -3.25f)); }}},
      {"the grandparent", {[](SceneObject* const* c) { c[0]->SetPosition(vec3(5, -0.f, 1)); }}},
      {"the parent, then the grandparent",
       {[](SceneObject* const* c) { c[1]->SetLocalRotation(FromEuler(vec3(10, 0, 30))); },
        [](SceneObject* const* c) { c[0]->SetRotation(FromEuler(vec3(0, -45, 0))); }}},
      {"the leaf at the origin", {[](SceneObject* const* c) { c[2]->SetLocalPosition(vec3(-0.f, -0.f, -0.f)); }}},
      {"the parent scaled", {[](SceneObject* const* c) { c[1]->SetLocalScale(vec3(1, 3, 1)); }}},
      {"the leaf under its grandparent", {[](SceneObject* const* c) { c[2]->SetParent(c[0], false); }}},
      {"the leaf a root", {[](SceneObject* const* c) { c[2]->SetParent(nullptr, true); }}},
  };
  const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const Step& s : steps) {
    for (const Move& m : s.moves) {
      m(chains[0]);
      m(chains[1]);
      const vec3 p = chains[0][2]->position();
      const quat r = chains[0][2]->rotation();
      EXPECT_TRUE(same(p, chains[0][2]->position())) << s.what;
      EXPECT_TRUE(same(r, chains[0][2]->rotation())) << s.what;
    }
    const glm::mat4 whole = chains[1][2]->localToWorld();
    EXPECT_TRUE(same(chains[0][2]->position(), vec3(whole[3]))) << s.what;
    EXPECT_TRUE(same(chains[0][2]->rotation(), chains[1][2]->rotation())) << s.what;
    EXPECT_TRUE(same(chains[0][2]->localToWorld(), whole)) << s.what;
  }
  EXPECT_NEAR(glm::distance(chains[0][2]->position(), vec3(5, 0, 1)), 0, 1e-5);
}

TEST(MathTest, EulerRoundTripAndLookRotation) {
  const vec3 angles(30, 45, 10);
  const vec3 back = ToEuler(FromEuler(angles));
  EXPECT_NEAR(glm::distance(back, angles), 0, 1e-3);
  const quat q = LookRotation(vec3(0, 0, -1));
  EXPECT_NEAR(glm::distance(q * vec3(0, 0, 1), vec3(0, 0, -1)), 0, 1e-5);
  EXPECT_EQ(SafeNormalize(vec3(0)), vec3(0));
  EXPECT_EQ(Mod(-1, 4), 3);
  EXPECT_EQ(Mod(5, 0), 0);
}

TEST(MathTest, EulerAnglesApplyZThenXThenYAndReadBackAsTheSameRotation) {
  // z first: the roll of (1,0,0) onto +y is then pitched onto +z.
  EXPECT_NEAR(glm::distance(FromEuler(vec3(90, 0, 90)) * vec3(1, 0, 0), vec3(0, 0, 1)), 0, 1e-5);
  // x before y: forward pitched down stays down under the yaw.
  EXPECT_NEAR(glm::distance(FromEuler(vec3(90, 90, 0)) * vec3(0, 0, 1), vec3(0, -1, 0)), 0, 1e-5);
  struct Case {
    vec3 angles;
    bool sameNumbers;  // false where other angles name the same rotation (gimbal lock)
  };
  const Case cases[] = {
      {{0, 0, 0}, true},          {{30, 45, 10}, true},      {{330, 200, 350}, true},
      {{80, 300, 170}, true},     {{280, 10, 5}, true},      {{89.9f, 30, 20}, true},
      {{270.1f, 120, 300}, true}, {{89.99f, 15, 75}, false}, {{90, 30, 20}, false},
      {{-90, 10, 50}, false},     {{0, 0, -1e-5f}, false},   {{0, 359.99999f, 0}, false},
  };
  for (const Case& k : cases) {
    const quat q = FromEuler(k.angles);
    const vec3 e = ToEuler(q);
    const quat back = FromEuler(e);
    for (vec3 axis : {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1)})
      EXPECT_NEAR(glm::distance(back * axis, q * axis), 0, 2e-5) << k.angles.x << " " << k.angles.y << " " << k.angles.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0) << k.angles.x << " " << k.angles.y << " " << k.angles.z;
      EXPECT_LT(e[i], 360) << k.angles.x << " " << k.angles.y << " " << k.angles.z;
    }
    if (k.sameNumbers) {
      EXPECT_NEAR(glm::distance(e, k.angles), 0, 1e-2) << k.angles.x << " " << k.angles.y << " " << k.angles.z;
    }
  }
}

TEST(MathTest, RotateTowardsTurnsByAtMostTheStep) {
  const vec3 r = RotateTowards(vec3(0, 0, 1), vec3(1, 0, 0), 0.1f, 0);
  EXPECT_NEAR(std::acos(glm::dot(r, vec3(0, 0, 1))), 0.1f, 1e-4);
  EXPECT_NEAR(glm::length(r), 1, 1e-5);
  // Straight reversal still turns, about some axis, by the step.
  const vec3 back = RotateTowards(vec3(0, 0, 1), vec3(0, 0, -1), 0.1f, 0);
  EXPECT_NEAR(std::acos(glm::dot(back, vec3(0, 0, 1))), 0.1f, 1e-4);
}

TEST(MathTest, ContrastRatioRunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
  EXPECT_NEAR(eng::ContrastRatio(eng::vec3(0), eng::vec3(1)), 21, 1e-3);
  EXPECT_NEAR(eng::ContrastRatio(eng::vec3(1), eng::vec3(0)), 21, 1e-3);
  EXPECT_NEAR(eng::ContrastRatio(eng::vec3(0.4f, 0.7f, 0.2f), eng::vec3(0.4f, 0.7f, 0.2f)), 1, 1e-6);
  // Mid grey (#777777) on white is the usual 4.5 threshold of readable text.
  EXPECT_NEAR(eng::ContrastRatio(eng::vec3(119 / 255.0f), eng::vec3(1)), 4.48f, 0.01f);
  // Green counts far more than blue.
  EXPECT_GT(eng::RelativeLuminance({0, 1, 0}), 9 * eng::RelativeLuminance({0, 0, 1}));
}
