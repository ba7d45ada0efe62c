#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/collider.h"
#include "engine/collision.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/world.h"

using namespace eng;

namespace {

// Records every contact event its object receives.
struct ContactLog : Component {
  struct Entry {
    std::string what;
    Collider* other;
    long long frame;
    Collision collision;
  };
  std::vector<Entry> entries;

  void Add(const std::string& what, Collider* other, const Collision* c = nullptr) {
    entries.push_back({what, other, world().time().frameCount, c ? *c : Collision{}});
  }
  void OnCollisionEnter(const Collision& c) override { Add("collision enter", c.collider, &c); }
  void OnCollisionStay(const Collision& c) override { Add("collision stay", c.collider, &c); }
  void OnCollisionExit(const Collision& c) override { Add("collision exit", c.collider, &c); }
  void OnTriggerEnter(Collider* other) override { Add("trigger enter", other); }
  void OnTriggerStay(Collider* other) override { Add("trigger stay", other); }
  void OnTriggerExit(Collider* other) override { Add("trigger exit", other); }

  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : entries) n += e.what == what;
    return n;
  }
  const Entry* First(const std::string& what) const {
    for (const auto& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }
};

// Sets its body's velocity in every physics step, as a vehicle controller does.
struct Driver : Component {
  vec3 velocity{0};
  void FixedUpdate() override {
    if (auto* rb = gameObject()->GetComponent<Rigidbody>()) {
      rb->SetVelocity(velocity);
      rb->SetAngularVelocity(vec3(0));
    }
  }
};

// Switches an object off when its own object is first told of a contact.
struct SwitchOffOnEnter : Component {
  SceneObject* target = nullptr;
  void OnTriggerEnter(Collider*) override {
    if (target) target->SetActive(false);
  }
};

// One contact of kind `kind` ("collision" or "trigger") with `other`: an enter, a stay in every
// frame after it, and one exit; nothing else.
void ExpectOneContact(const ContactLog& log, const std::string& kind, Collider* other) {
  ASSERT_GE(log.entries.size(), 2u);
  EXPECT_EQ(log.entries.front().what, kind + " enter");
  EXPECT_EQ(log.entries.back().what, kind + " exit");
  for (std::size_t i = 0; i < log.entries.size(); ++i) {
    const auto& e = log.entries[i];
    EXPECT_EQ(e.other, other) << "entry " << i;
    if (i > 0 && i + 1 < log.entries.size()) {
      EXPECT_EQ(e.what, kind + " stay") << "entry " << i;
      EXPECT_EQ(e.frame, log.entries[i - 1].frame + 1) << "entry " << i;
    }
  }
  EXPECT_EQ(log.Count(kind + " enter"), 1);
  EXPECT_EQ(log.Count(kind + " exit"), 1);
}

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { physics.SetGravity(vec3(0)); }

  template <class C = BoxCollider>
  C* Shape(SceneObject* o) {
    return o->AddComponent<C>();
  }
  SceneObject* Box(const std::string& name, vec3 position, vec3 size = vec3(1), int layer = 0, bool trigger = false,
                   SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->SetLayer(layer);
    o->SetLocalPosition(position);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }
  Rigidbody* Body(SceneObject* o, vec3 velocity = vec3(0)) {
    auto* rb = o->AddComponent<Rigidbody>();
    if (velocity != vec3(0)) o->AddComponent<Driver>()->velocity = velocity;
    return rb;
  }
  ContactLog* Log(SceneObject* o) { return o->AddComponent<ContactLog>(); }
  // Runs frames until `done` or `limit` frames; returns the frames run.
  template <class Fn>
  int RunUntil(Fn done, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      world.Frame(0.02f);
    }
    return limit;
  }

  World world;
  PhysicsWorld& physics = world.AddSystem<PhysicsWorld>(world);
};

TEST_F(PhysicsTest, DrivenBoxBeginsOneSolidContactWithAStaticBoxAndEndsItWhenDrivenAway) {
  SceneObject* wall = Box("wall", vec3(3, 0, 0));
  ContactLog* wallLog = Log(wall);
  SceneObject* mover = Box("mover", vec3(0, 0, 0));
  Rigidbody* rb = Body(mover, vec3(2, 0, 0));
  ContactLog* moverLog = Log(mover);

  ASSERT_LT(RunUntil([&] { return wallLog->Count("collision enter") > 0; }), 300);
  world.RunFrames(10, 0.02f);  // pressing against the wall
  mover->GetComponent<Driver>()->velocity = vec3(-2, 0, 0);
  world.RunFrames(30, 0.02f);

  ExpectOneContact(*wallLog, "collision", mover->GetComponent<BoxCollider>());
  ExpectOneContact(*moverLog, "collision", wall->GetComponent<BoxCollider>());
  EXPECT_GE(wallLog->Count("collision stay"), 10);

  const Collision& enter = wallLog->First("collision enter")->collision;
  EXPECT_EQ(enter.gameObject, mover);
  EXPECT_EQ(enter.rigidbody, rb);
  ASSERT_FALSE(enter.contacts.empty());
  EXPECT_GT(enter.contacts[0].normal.x, 0.9f);  // from the mover towards the wall
  EXPECT_GT(enter.relativeVelocity.x, 1.0f);    // the mover approaching the wall
  const Collision& seenByMover = moverLog->First("collision enter")->collision;
  EXPECT_EQ(seenByMover.rigidbody, nullptr);
  ASSERT_FALSE(seenByMover.contacts.empty());
  EXPECT_LT(seenByMover.contacts[0].normal.x, -0.9f);
  EXPECT_TRUE(wallLog->First("collision exit")->collision.contacts.empty());
  EXPECT_EQ(physics.contactCount(), 0u);
}

class TriggerLayerTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerLayerTest, TriggerReportsEnterEveryStepAndExitUnlessTheLayersAreFilteredOut) {
  const bool collide = GetParam();
  physics.SetLayerCollision(3, 4, collide);
  SceneObject* volume = Box("volume", vec3(3, 0, 0), vec3(2), 3, true);
  ContactLog* volumeLog = Log(volume);
  SceneObject* ball = world.CreateObject("ball");
  ball->SetLayer(4);
  Shape<SphereCollider>(ball)->SetRadius(0.25f);
  Body(ball, vec3(3, 0, 0));
  ContactLog* ballLog = Log(ball);

  world.RunFrames(100, 0.02f);  // through the volume and out
  ASSERT_GT(ball->position().x, 5.0f);
  if (collide) {
    ExpectOneContact(*volumeLog, "trigger", ball->GetComponent<SphereCollider>());
    ExpectOneContact(*ballLog, "trigger", volume->GetComponent<BoxCollider>());
    EXPECT_GE(volumeLog->Count("trigger stay"), 20);  // about 0.5 s inside
  } else {
    EXPECT_TRUE(volumeLog->entries.empty());
    EXPECT_TRUE(ballLog->entries.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Matrix, TriggerLayerTest, ::testing::Bool());

// Placed by hand before each step: inside for 5 steps, out for 1, in for 4, then out. A trigger
// tells of every change in the step it happens; a solid contact bridges gaps of up to two steps
// with stays and ends after the grace.
struct InAndOut : Component {
  vec3 inside{0};
  int step = 0;
  void FixedUpdate() override {
    ++step;
    const bool in = step <= 5 || (step >= 7 && step <= 10);
    gameObject()->SetPosition(in ? inside : vec3(10, 0, 0));
    gameObject()->GetComponent<Rigidbody>()->SetVelocity(vec3(0));
  }
};

class GraceTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GraceTest, TriggersEndInTheStepTheOverlapEndsAndSolidContactsAfterTheGrace) {
  const bool trigger = GetParam();
  SceneObject* volume = Box("volume", vec3(0), vec3(2), 0, trigger);
  ContactLog* log = Log(volume);
  SceneObject* ball = world.CreateObject("ball");
  ball->SetPosition(vec3(10, 0, 0));
  Shape<SphereCollider>(ball)->SetRadius(0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  // A trigger is set off by a kinematic body; a solid contact needs a dynamic one, pressed a
  // little into the volume's face.
  rb->SetKinematic(trigger);
  ball->AddComponent<InAndOut>()->inside = trigger ? vec3(0) : vec3(1.4f, 0, 0);
  world.RunFrames(20, 0.02f);

  std::vector<std::pair<std::string, long long>> seen;
  for (const auto& e : log->entries) seen.emplace_back(e.what, e.frame);
  std::vector<std::pair<std::string, long long>> expected;
  if (trigger) {
    expected.emplace_back("trigger enter", 1);
    for (long long f = 2; f <= 5; ++f) expected.emplace_back("trigger stay", f);
    expected.emplace_back("trigger exit", 6);
    expected.emplace_back("trigger enter", 7);
    for (long long f = 8; f <= 10; ++f) expected.emplace_back("trigger stay", f);
    expected.emplace_back("trigger exit", 11);
  } else {
    // Out from step 11: missing after steps 11 and 12, ended after step 13.
    expected.emplace_back("collision enter", 1);
    for (long long f = 2; f <= 12; ++f) expected.emplace_back("collision stay", f);
    expected.emplace_back("collision exit", 13);
  }
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GraceTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Trigger" : "Solid"; });

namespace {

// Listens only for the start of contacts, as most of the game's contact handlers do.
struct EnterCounter : Component {
  int enters = 0;
  void OnCollisionEnter(const Collision&) override { ++enters; }
};

// The solid contact of the grace test, heard for its start from the beginning and in full either
// from the beginning or only from after its last touching step (10); with `refiled`, the ball is
// filed under another layer before that listener comes, which releases the pair's manifold.
// Returns the stays from step 10 on.
std::vector<ContactLog::Entry> LastStays(bool listenFromStart, bool refiled) {
  World world;
  auto& physics = world.AddSystem<PhysicsWorld>(world);
  physics.SetGravity(vec3(0));
  SceneObject* volume = world.CreateObject("volume");
  volume->AddComponent<BoxCollider>()->SetSize(vec3(2));
  volume->AddComponent<EnterCounter>();
  ContactLog* log = listenFromStart ? volume->AddComponent<ContactLog>() : nullptr;
  SceneObject* ball = world.CreateObject("ball");
  ball->SetPosition(vec3(10, 0, 0));
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<InAndOut>()->inside = vec3(1.4f, 0, 0);
  world.RunFrames(10, 0.02f);
  if (refiled) {
    ball->SetLayer(1);
    physics.Raycast(vec3(0, 5, 0), vec3(0, -1, 0), 1, nullptr);  // syncs the ball now
  }
  if (!log) log = volume->AddComponent<ContactLog>();
  world.RunFrames(10, 0.02f);
  std::vector<ContactLog::Entry> stays;
  for (const auto& e : log->entries)
    if (e.what == "collision stay" && e.frame >= 10) stays.push_back(e);
  return stays;
}

}  // namespace

// The points of a pair heard only for its start are read from its manifold only if someone can
// hear them: a stay listener that comes after the last touching step, before the next one, hears
// the grace steps with that step's points, bit for bit, as one listening all along does.
class LateStayListenerTest : public ::testing::TestWithParam<bool> {};

TEST_P(LateStayListenerTest, HearsTheGraceStepsWithThePointsOfTheLastTouchingStep) {
  const bool refiled = GetParam();
  const std::vector<ContactLog::Entry> all = LastStays(true, refiled);
  const std::vector<ContactLog::Entry> late = LastStays(false, refiled);
  ASSERT_EQ(all.size(), 3u);  // the last touching step and the two grace steps
  ASSERT_FALSE(all[0].collision.contacts.empty());
  ASSERT_EQ(late.size(), 2u);
  for (std::size_t i = 0; i < late.size(); ++i) {
    EXPECT_EQ(late[i].frame, all[i + 1].frame);
    const auto& heard = late[i].collision.contacts;
    const auto& touching = all[0].collision.contacts;
    ASSERT_EQ(heard.size(), touching.size()) << "step " << late[i].frame;
    EXPECT_EQ(std::memcmp(heard.data(), touching.data(), heard.size() * sizeof heard[0]), 0) << "step " << late[i].frame;
    EXPECT_EQ(std::memcmp(&late[i].collision.relativeVelocity, &all[0].collision.relativeVelocity, sizeof(vec3)), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Manifold, LateStayListenerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Refiled" : "InPlace"; });

enum class Leave { SwitchOff, Destroy, DisableCollider };

class LeaveTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveTriggerTest, ColliderLeavingATriggerSendsOneExit) {
  SceneObject* volume = Box("volume", vec3(0), vec3(4), 0, true);
  ContactLog* volumeLog = Log(volume);
  SceneObject* ball = world.CreateObject("ball");
  auto* sphere = Shape<SphereCollider>(ball);
  Body(ball);
  ContactLog* ballLog = Log(ball);
  world.RunFrames(5, 0.02f);
  ASSERT_EQ(volumeLog->Count("trigger enter"), 1);

  switch (GetParam()) {
    case Leave::SwitchOff:
      ball->SetActive(false);
      EXPECT_EQ(volumeLog->Count("trigger exit"), 1);  // at once, inside the call
      EXPECT_EQ(ballLog->Count("trigger exit"), 0);    // its own components are off
      break;
    case Leave::DisableCollider:
      sphere->SetEnabled(false);
      EXPECT_EQ(volumeLog->Count("trigger exit"), 1);
      EXPECT_EQ(ballLog->Count("trigger exit"), 1);  // its object is still active
      break;
    case Leave::Destroy:
      world.Destroy(ball);
      world.Frame(0.02f);  // destruction happens at the end of the frame
      EXPECT_EQ(volumeLog->Count("trigger exit"), 1);
      break;
  }
  const std::size_t seen = volumeLog->entries.size();
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(volumeLog->entries.size(), seen);
  EXPECT_EQ(volumeLog->entries.back().what, "trigger exit");
  EXPECT_EQ(volumeLog->entries.back().other, GetParam() == Leave::Destroy ? volumeLog->entries.front().other : sphere);
  EXPECT_EQ(physics.contactCount(), 0u);
  EXPECT_EQ(physics.colliderCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTriggerTest, ::testing::Values(Leave::SwitchOff, Leave::Destroy, Leave::DisableCollider));

TEST_F(PhysicsTest, ObjectSwitchedOffByAnEarlierHandlerGetsNoFurtherEventsInTheSameDispatch) {
  SceneObject* first = Box("first", vec3(0), vec3(2), 0, true);
  SceneObject* second = Box("second", vec3(0), vec3(2), 0, true);
  ContactLog* firstLog = Log(first);
  ContactLog* secondLog = Log(second);
  SceneObject* ball = world.CreateObject("ball");
  Shape<SphereCollider>(ball);
  Body(ball);
  ContactLog* ballLog = Log(ball);
  first->AddComponent<SwitchOffOnEnter>()->target = ball;

  world.Frame(0.02f);
  // The first volume's pair is dispatched first and its handler switches the ball off: its
  // contact ends at once, and the second volume is never told of the ball.
  EXPECT_EQ(firstLog->Count("trigger enter"), 1);
  EXPECT_EQ(firstLog->Count("trigger exit"), 1);
  EXPECT_TRUE(secondLog->entries.empty());
  EXPECT_TRUE(ballLog->entries.empty());
  world.RunFrames(5, 0.02f);
  EXPECT_EQ(firstLog->entries.size(), 2u);
  EXPECT_TRUE(secondLog->entries.empty());
}

enum class Remove { MoveAway, Disable };

class SleepingContactTest : public PhysicsTest, public ::testing::WithParamInterface<Remove> {};

TEST_P(SleepingContactTest, SleepingBodyKeepsItsContactAndEndsItWhenTheOtherSideGoes) {
  physics.SetGravity(vec3(0, -9.81f, 0));
  SceneObject* slab = Box("slab", vec3(0, -0.5f, 0), vec3(10, 1, 10));
  ContactLog* slabLog = Log(slab);
  SceneObject* box = Box("box", vec3(0, 0.6f, 0));
  Rigidbody* rb = Body(box);
  ASSERT_LT(RunUntil([&] { return rb->IsSleeping(); }), 300);
  ASSERT_EQ(slabLog->Count("collision enter"), 1);

  const int stays = slabLog->Count("collision stay");
  world.RunFrames(10, 0.02f);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(slabLog->Count("collision stay"), stays + 10);
  EXPECT_EQ(slabLog->Count("collision exit"), 0);

  if (GetParam() == Remove::MoveAway) {
    slab->SetPosition(vec3(50, -0.5f, 0));
  } else {
    slab->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(slabLog->Count("collision exit"), 1);
  }
  world.RunFrames(20, 0.02f);
  EXPECT_EQ(slabLog->Count("collision exit"), 1);
  EXPECT_EQ(slabLog->entries.back().what, "collision exit");
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(box->position().y, 0.0f);  // it fell once nothing held it
}

INSTANTIATE_TEST_SUITE_P(Ways, SleepingContactTest, ::testing::Values(Remove::MoveAway, Remove::Disable));

TEST_F(PhysicsTest, ExplosionPushesAwayFromItsCentreWithLinearFalloffAndNotBeyondItsRadius) {
  struct Case {
    vec3 at;
    float upwards;
    vec3 expected;
  };
  const Case cases[] = {
      {vec3(2, 0, 0), 0, vec3(6, 0, 0)},     // 10 * (1 - 2/5) along +x
      {vec3(0, 0, -3), 0, vec3(0, 0, -4)},   // 10 * (1 - 3/5) along -z
      {vec3(6, 0, 0), 0, vec3(0)},           // beyond the radius
      {vec3(5, 0, 0), 0, vec3(0)},           // exactly at the radius
      {vec3(2, 0, 0), 2, vec3(6, 6, 0) / std::sqrt(2.0f)},  // centre lowered by 2: thrown up at 45 degrees
      {vec3(0), 0, vec3(0, 10, 0)},          // at the centre: straight up
  };
  for (const Case& c : cases) {
    SceneObject* o = world.CreateObject("piece");
    o->SetPosition(c.at);
    Shape<SphereCollider>(o);
    Rigidbody* rb = Body(o);
    rb->Sleep();
    rb->AddExplosionForce(10, vec3(0), 5, c.upwards, ForceMode::VelocityChange);
    const vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.at.x << "," << c.at.z;
    EXPECT_EQ(rb->IsSleeping(), c.expected == vec3(0)) << "a pushed body wakes";
    world.Destroy(o);
    world.Frame(0.02f);
  }
}

TEST_F(PhysicsTest, ExplosionImpulseScalesWithMass) {
  SceneObject* o = world.CreateObject("piece");
  o->SetPosition(vec3(0, 0, 1));
  Shape<SphereCollider>(o);
  Rigidbody* rb = Body(o);
  rb->SetMass(4);
  rb->AddExplosionForce(8, vec3(0), 2, 0, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 8 * 0.5f / 4, 1e-4f);
}

struct DrillCase {
  bool bodyMeetsParts;
  bool drillMeetsParts;
};

class ChildColliderTest : public PhysicsTest, public ::testing::WithParamInterface<DrillCase> {};

TEST_P(ChildColliderTest, ChildColliderOfADynamicBodyReportsAsItselfOnItsOwnLayer) {
  constexpr int kDrill = 6, kRover = 8, kParts = 9;
  physics.SetLayerCollision(kRover, kParts, GetParam().bodyMeetsParts);
  physics.SetLayerCollision(kDrill, kParts, GetParam().drillMeetsParts);
  SceneObject* rover = Box("rover", vec3(0), vec3(1), kRover);
  Rigidbody* rb = Body(rover, vec3(2, 0, 0));
  ContactLog* roverLog = Log(rover);
  SceneObject* drill = Box("drill", vec3(1, 0, 0), vec3(1, 0.4f, 0.4f), kDrill, false, rover);
  ContactLog* drillLog = Log(drill);
  SceneObject* part = Box("part", vec3(4, 0, 0), vec3(1), kParts);
  ContactLog* partLog = Log(part);

  RunUntil([&] { return partLog->Count("collision enter") > 0; }, 150);
  ASSERT_EQ(partLog->Count("collision enter"), 1);
  const ContactLog::Entry& e = *partLog->First("collision enter");
  if (GetParam().drillMeetsParts) {
    // The drill's tip reaches the part first, and it is the drill that touches.
    EXPECT_EQ(e.other, drill->GetComponent<BoxCollider>());
    EXPECT_EQ(e.collision.gameObject, drill);
    EXPECT_EQ(e.collision.rigidbody, rb);
    EXPECT_LT(rover->position().x, 2.1f);
    ASSERT_EQ(drillLog->Count("collision enter"), 1);
    EXPECT_EQ(drillLog->First("collision enter")->other, part->GetComponent<BoxCollider>());
    // The body's object hears of its child's contacts too.
    ASSERT_EQ(roverLog->Count("collision enter"), 1);
    EXPECT_EQ(roverLog->First("collision enter")->other, part->GetComponent<BoxCollider>());
  } else {
    EXPECT_EQ(e.other, rover->GetComponent<BoxCollider>());
    EXPECT_GT(rover->position().x, 2.4f);  // the drill passed into the part unnoticed
    EXPECT_EQ(drillLog->Count("collision enter"), 0);
  }
  for (const auto& entry : partLog->entries) EXPECT_EQ(entry.other, e.other);
}

INSTANTIATE_TEST_SUITE_P(Layers, ChildColliderTest,
                         ::testing::Values(DrillCase{false, true}, DrillCase{true, true}, DrillCase{true, false}));

TEST_F(PhysicsTest, StaticColliderMovedOrScaledByHandIsFoundAtItsNewPlace) {
  SceneObject* slab = Box("slab", vec3(0), vec3(2, 1, 2));
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast(vec3(5, 10, 0), vec3(0, -1, 0), 20, &hit));

  slab->SetPosition(vec3(5, 0, 0));
  ASSERT_TRUE(physics.Raycast(vec3(5, 10, 0), vec3(0, -1, 0), 20, &hit));  // before any step
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_EQ(hit.collider, slab->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  slab->SetLocalScale(vec3(1, 4, 1));
  ASSERT_TRUE(physics.Raycast(vec3(5, 10, 0), vec3(0, -1, 0), 20, &hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

  // A box dropped over the new place lands on it.
  physics.SetGravity(vec3(0, -9.81f, 0));
  SceneObject* box = Box("box", vec3(5, 4, 0));
  Body(box);
  world.RunFrames(100, 0.02f);
  EXPECT_NEAR(box->position().y, 2.5f, 0.02f);
  EXPECT_NEAR(box->position().x, 5.0f, 0.02f);
}

// What the test moves by hand in steps smaller than the margin the broadphase files moving
// bounds with, so that most moves leave the bounds inside the filed volume.
enum class Creeper {
  KinematicCarrier,     // a kinematic body carrying a trigger on a child
  ChildOfSleepingBody,  // a trigger on a child of a sleeping body, moved on its own
  StaticTriggerParent,  // a trigger without a body, moved by its parent towards a sleeping body
  SleepingBody,         // a sleeping body, moved into a static trigger
};
struct CreepCase {
  Creeper creeper;
  float step;  // along x, once a frame
  float gap;   // between the unit boxes at the start
  int enterAt;  // the move after which they overlap
};

class CreepTest : public PhysicsTest, public ::testing::WithParamInterface<CreepCase> {};

TEST_P(CreepTest, ShapesMovedByHandInSmallStepsMeetAndPartInTheStepTheyDo) {
  const CreepCase& c = GetParam();
  SceneObject* mover = nullptr;
  ContactLog* log = nullptr;  // on the trigger
  Collider* other = nullptr;  // the side the trigger meets
  Rigidbody* sleeper = nullptr;
  const vec3 there(1 + c.gap, 0, 0);
  switch (c.creeper) {
    case Creeper::KinematicCarrier:
      mover = world.CreateObject("carrier");
      mover->AddComponent<Rigidbody>()->SetKinematic(true);
      log = Log(Box("sensor", vec3(0), vec3(1), 0, true, mover));
      other = Box("post", there)->GetComponent<BoxCollider>();
      break;
    case Creeper::ChildOfSleepingBody: {
      SceneObject* holder = world.CreateObject("holder");
      sleeper = Body(holder);
      mover = Box("sensor", vec3(0), vec3(1), 0, true, holder);
      log = Log(mover);
      other = Box("post", there)->GetComponent<BoxCollider>();
      break;
    }
    case Creeper::StaticTriggerParent: {
      mover = world.CreateObject("holder");
      log = Log(Box("sensor", vec3(0), vec3(1), 0, true, mover));
      SceneObject* rester = Box("rester", there);
      sleeper = Body(rester);
      other = rester->GetComponent<BoxCollider>();
      break;
    }
    case Creeper::SleepingBody:
      mover = Box("box", vec3(0));
      sleeper = Body(mover);
      log = Log(Box("gate", there, vec3(1), 0, true));
      other = mover->GetComponent<BoxCollider>();
      break;
  }
  if (sleeper) {
    ASSERT_LT(RunUntil([&] { return sleeper->IsSleeping(); }), 300);
    world.RunFrames(5, 0.02f);  // filed at rest, with its bounds as they are
    ASSERT_TRUE(sleeper->IsSleeping());
  }
  ASSERT_TRUE(log->entries.empty());

  // On four moves past the meeting, then back until they part, on the fifth.
  const int last = c.enterAt + 4;
  int enteredAt = 0;
  for (int k = 1; k <= last; ++k) {
    mover->SetLocalPosition(vec3(c.step * static_cast<float>(k), 0, 0));
    world.Frame(0.02f);
    if (!enteredAt && log->Count("trigger enter") > 0) enteredAt = k;
  }
  EXPECT_EQ(enteredAt, c.enterAt);
  int exitedAt = 0;
  for (int k = 1; k <= 8; ++k) {
    mover->SetLocalPosition(vec3(c.step * static_cast<float>(last - k), 0, 0));
    world.Frame(0.02f);
    if (!exitedAt && log->Count("trigger exit") > 0) exitedAt = k;
  }
  EXPECT_EQ(exitedAt, 5);
  ExpectOneContact(*log, "trigger", other);
}

// Steps of 1 cm from 10.5 cm apart; and of 4.5 cm from 13.2 cm, where a sleeping body lies just
// beyond the bounds of the move before the meeting: only the bounds of the meeting move wake it.
INSTANTIATE_TEST_SUITE_P(Movers, CreepTest,
                         ::testing::Values(CreepCase{Creeper::KinematicCarrier, 0.01f, 0.105f, 11},
                                           CreepCase{Creeper::ChildOfSleepingBody, 0.01f, 0.105f, 11},
                                           CreepCase{Creeper::StaticTriggerParent, 0.01f, 0.105f, 11},
                                           CreepCase{Creeper::SleepingBody, 0.01f, 0.105f, 11},
                                           CreepCase{Creeper::KinematicCarrier, 0.045f, 0.132f, 3},
                                           CreepCase{Creeper::ChildOfSleepingBody, 0.045f, 0.132f, 3},
                                           CreepCase{Creeper::StaticTriggerParent, 0.045f, 0.132f, 3},
                                           CreepCase{Creeper::SleepingBody, 0.045f, 0.132f, 3}));

TEST_F(PhysicsTest, ShapesTakeTheirSizeCentreAndObjectScale) {
  struct Case {
    const char* name;
    vec3 scale;
    float top;   // highest point on the y axis through the object
    float side;  // farthest point on the x axis
  };
  const Case cases[] = {
      {"box", vec3(1), 3.0f, 1.0f},             // size (2, 4, 2), centre (0, 1, 0)
      {"box", vec3(2, 1, 3), 3.0f, 2.0f},
      {"sphere", vec3(1), 0.75f, 0.75f},        // radius 0.75
      {"sphere", vec3(1, 2, 1), 1.5f, 1.5f},    // the largest scale axis scales the radius
      {"capsule", vec3(1), 1.5f, 0.5f},         // radius 0.5, height 3 along y
      {"capsule", vec3(2, 1, 2), 1.5f, 1.0f},   // radius 1: the straight part shrinks to 1
  };
  for (const Case& c : cases) {
    World w;
    auto& pw = w.AddSystem<PhysicsWorld>(w);
    SceneObject* o = w.CreateObject(c.name);
    o->SetLocalScale(c.scale);
    const std::string name = c.name;
    if (name == "box") {
      auto* box = o->AddComponent<BoxCollider>();
      box->SetSize(vec3(2, 4, 2));
      box->SetCenter(vec3(0, 1.0f / c.scale.y, 0));
    } else if (name == "sphere") {
      o->AddComponent<SphereCollider>()->SetRadius(0.75f);
    } else {
      auto* capsule = o->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.5f);
      capsule->SetHeight(3);
    }
    RaycastHit hit;
    ASSERT_TRUE(pw.Raycast(vec3(0, 10, 0), vec3(0, -1, 0), 20, &hit)) << name;
    EXPECT_NEAR(hit.point.y, c.top, 0.01f) << name << " " << c.scale.x;
    ASSERT_TRUE(pw.Raycast(vec3(10, 0, 0), vec3(-1, 0, 0), 20, &hit)) << name;
    EXPECT_NEAR(hit.point.x, c.side, 0.01f) << name << " " << c.scale.x;
  }
}

TEST_F(PhysicsTest, DynamicBodyWithAnOffsetShapeRestsWhereItsShapeDoes) {
  physics.SetGravity(vec3(0, -9.81f, 0));
  Box("slab", vec3(0, -0.5f, 0), vec3(10, 1, 10));
  SceneObject* box = world.CreateObject("box");
  box->SetPosition(vec3(0, 1, 0));
  Shape(box)->SetCenter(vec3(0, 1, 0));
  Body(box);
  world.RunFrames(100, 0.02f);
  // The shape's bottom (centre - 0.5) sits on the slab's top at 0.
  EXPECT_NEAR(box->position().y, -0.5f, 0.01f);
  EXPECT_NEAR(box->GetComponent<BoxCollider>()->boundsCenter().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, ChangingTheTriggerFlagEndsTheContactAndBeginsTheOtherKind) {
  SceneObject* wall = Box("wall", vec3(0));
  ContactLog* wallLog = Log(wall);
  SceneObject* ball = world.CreateObject("ball");
  ball->SetPosition(vec3(0.9f, 0, 0));
  Shape<SphereCollider>(ball);
  Body(ball);
  world.RunFrames(2, 0.02f);
  ASSERT_EQ(wallLog->Count("collision enter"), 1);
  wall->GetComponent<BoxCollider>()->SetTrigger(true);
  EXPECT_EQ(wallLog->Count("collision exit"), 1);
  world.RunFrames(2, 0.02f);
  EXPECT_EQ(wallLog->Count("trigger enter"), 1);
  EXPECT_EQ(wallLog->Count("collision enter"), 1);
}

TEST_F(PhysicsTest, ColliderParentedUnderABodyMovesWithIt) {
  SceneObject* tool = Box("tool", vec3(0, 0, 10), vec3(1), 3);
  SceneObject* cart = Box("cart", vec3(0), vec3(1), 4);
  Body(cart, vec3(2, 0, 0));
  tool->SetParent(cart, true);
  world.RunFrames(50, 0.02f);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(vec3(2, 10, 10), vec3(0, -1, 0), 20, &hit, 1u << 3));
  EXPECT_EQ(hit.collider, tool->GetComponent<BoxCollider>());
  EXPECT_EQ(tool->GetComponent<BoxCollider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
  EXPECT_FALSE(physics.Raycast(vec3(0, 10, 10), vec3(0, -1, 0), 20, nullptr, 1u << 3));
}

TEST_F(PhysicsTest, NestedDynamicBodyMovesOnItsOwn) {
  // The child's body is registered first, so the parent must still be written back first.
  SceneObject* parent = Box("parent", vec3(0));
  SceneObject* child = Box("child", vec3(0, 3, 0), vec3(1), 0, false, parent);
  Rigidbody* childBody = Body(child);
  Body(parent, vec3(2, 0, 0));
  childBody->SetVelocity(vec3(0, 0, 1));
  world.RunFrames(50, 0.02f);
  EXPECT_NEAR(parent->position().x, 2, 0.01f);
  EXPECT_NEAR(child->position().x, 0, 0.01f);  // not carried along by its parent
  EXPECT_NEAR(child->position().z, 1, 0.01f);
  EXPECT_NEAR(child->position().y, 3, 0.01f);
}

TEST_F(PhysicsTest, RaycastTakesTheNearestHitOnTheMaskedLayers) {
  Box("trigger", vec3(0, 0, 2), vec3(1), 1, true);
  Box("near", vec3(0, 0, 5), vec3(1), 1);
  Box("far", vec3(0, 0, 10), vec3(1), 2);
  struct Case {
    vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    bool triggers;
    float expected;  // < 0: no hit
  };
  const Case cases[] = {
      {vec3(0, 0, 1), 100, 0xffffffffu, false, 4.5f},
      {vec3(0, 0, 3), 100, 0xffffffffu, false, 4.5f},  // direction need not be unit length
      {vec3(0, 0, 1), 100, 1u << 2, false, 9.5f},
      {vec3(0, 0, 1), 100, 0xffffffffu, true, 1.5f},
      {vec3(0, 0, 1), 100, 1u << 2, true, 9.5f},
      {vec3(0, 0, 1), 4, 0xffffffffu, false, -1},
      {vec3(0, 0, 1), 100, 1u << 5, false, -1},
      {vec3(0), 100, 0xffffffffu, false, -1},
      {vec3(0, 0, -1), 100, 0xffffffffu, true, -1},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = physics.Raycast(vec3(0), c.direction, c.maxDistance, &hit, c.mask, c.triggers);
    EXPECT_EQ(found, c.expected >= 0) << c.mask << " " << c.maxDistance;
    if (found && c.expected >= 0) {
      EXPECT_NEAR(hit.distance, c.expected, 1e-3f);
      EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
  }
  EXPECT_FALSE(physics.Raycast(vec3(0), vec3(0, 0, 1), 100, nullptr, 0));
  EXPECT_TRUE(physics.Raycast(vec3(0), vec3(0, 0, 1), 100, nullptr));
}

TEST_F(PhysicsTest, PairRulesDecideWhichContactsReport) {
  enum Kind { Static, Kinematic, Dynamic };
  struct Side {
    Kind kind;
    bool trigger;
  };
  struct Case {
    Side a, b;
    const char* expected;  // "" for nothing
  };
  const Case cases[] = {
      {{Static, false}, {Static, true}, ""},
      {{Static, false}, {Static, false}, ""},
      {{Dynamic, true}, {Kinematic, true}, ""},  // trigger-trigger
      {{Kinematic, false}, {Static, false}, ""},
      {{Kinematic, false}, {Kinematic, false}, ""},
      {{Kinematic, false}, {Static, true}, "trigger enter"},
      {{Kinematic, true}, {Static, false}, "trigger enter"},
      {{Dynamic, false}, {Static, true}, "trigger enter"},
      {{Dynamic, false}, {Kinematic, false}, "collision enter"},
      {{Dynamic, false}, {Static, false}, "collision enter"},
      {{Dynamic, false}, {Dynamic, false}, "collision enter"},
  };
  for (const Case& c : cases) {
    World w;
    w.AddSystem<PhysicsWorld>(w).SetGravity(vec3(0));
    ContactLog* logs[2];
    const Side sides[2] = {c.a, c.b};
    for (int i = 0; i < 2; ++i) {
      SceneObject* o = w.CreateObject("side");
      o->SetPosition(vec3(0.4f * i, 0, 0));
      o->AddComponent<BoxCollider>()->SetTrigger(sides[i].trigger);
      if (sides[i].kind != Static) o->AddComponent<Rigidbody>()->SetKinematic(sides[i].kind == Kinematic);
      logs[i] = o->AddComponent<ContactLog>();
    }
    w.RunFrames(2, 0.02f);
    for (ContactLog* log : logs) {
      const std::string got = log->entries.empty() ? "" : log->entries.front().what;
      EXPECT_EQ(got, c.expected) << c.a.kind << c.a.trigger << " vs " << c.b.kind << c.b.trigger;
    }
  }
}

TEST_F(PhysicsTest, LayerChangedAtRunTimeAppliesTheMatrix) {
  physics.SetLayerCollision(5, 0, false);
  SceneObject* wall = Box("wall", vec3(0), vec3(1), 0);
  ContactLog* wallLog = Log(wall);
  SceneObject* ghost = Box("ghost", vec3(0.5f, 0, 0), vec3(1), 5);
  Body(ghost);
  world.RunFrames(3, 0.02f);
  EXPECT_TRUE(wallLog->entries.empty());
  ghost->SetLayer(0);
  world.RunFrames(2, 0.02f);
  EXPECT_EQ(wallLog->Count("collision enter"), 1);
  ghost->SetLayer(5);
  world.RunFrames(5, 0.02f);
  EXPECT_EQ(wallLog->Count("collision exit"), 1);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsCommonEnginesDo) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step, for 4 N (or its kin) on 2 kg
  };
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 4.0f * 0.02f},
      {ForceMode::Impulse, 4.0f / 2},
      {ForceMode::VelocityChange, 4.0f},
  };
  for (const Case& c : cases) {
    SceneObject* o = world.CreateObject("body");
    Shape<SphereCollider>(o);
    Rigidbody* rb = Body(o);
    rb->SetMass(2);
    rb->AddForce(vec3(4, 0, 0), c.mode);
    world.Frame(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    world.Destroy(o);
    world.Frame(0.02f);
  }
}

TEST_F(PhysicsTest, TorqueModesChangeAngularVelocityAsCommonEnginesDo) {
  // A 2 kg ball of 0.5 m radius has a moment of inertia of 0.4 * 2 * 0.25 = 0.2.
  struct Case {
    ForceMode mode;
    float expected;
  };
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 0.2f * 0.02f},
      {ForceMode::Acceleration, 4.0f * 0.02f},
      {ForceMode::Impulse, 4.0f / 0.2f},
      {ForceMode::VelocityChange, 4.0f},
  };
  for (const Case& c : cases) {
    SceneObject* o = world.CreateObject("body");
    Shape<SphereCollider>(o);
    Rigidbody* rb = Body(o);
    rb->SetMass(2);
    rb->SetAngularDrag(0);
    rb->AddTorque(vec3(0, 4, 0), c.mode);
    world.Frame(0.02f);
    EXPECT_NEAR(rb->angularVelocity().y, c.expected, c.expected * 1e-3f) << static_cast<int>(c.mode);
    world.Destroy(o);
    world.Frame(0.02f);
  }
}

TEST_F(PhysicsTest, BodySettingsTakeEffect) {
  physics.SetGravity(vec3(0, -9.81f, 0));
  auto make = [&](vec3 at) {
    SceneObject* o = world.CreateObject("body");
    o->SetPosition(at);
    Shape<SphereCollider>(o);
    return Body(o);
  };
  Rigidbody* floating = make(vec3(0, 0, 0));
  floating->SetUseGravity(false);
  Rigidbody* pinned = make(vec3(5, 0, 0));
  pinned->SetConstraints(kFreezePositionY | kFreezeRotation);
  Rigidbody* damped = make(vec3(10, 0, 0));
  damped->SetUseGravity(false);
  damped->SetDrag(5);
  damped->SetVelocity(vec3(10, 0, 0));
  Rigidbody* falling = make(vec3(15, 0, 0));

  pinned->AddTorque(vec3(0, 5, 0), ForceMode::VelocityChange);
  world.Frame(0.02f);
  EXPECT_NEAR(damped->velocity().x, 10 * (1 - 5 * 0.02f), 1e-3f);
  world.RunFrames(49, 0.02f);
  EXPECT_NEAR(floating->gameObject()->position().y, 0, 1e-4f);
  EXPECT_NEAR(pinned->gameObject()->position().y, 0, 1e-4f);
  EXPECT_NEAR(glm::length(pinned->angularVelocity()), 0, 1e-4f);
  EXPECT_NEAR(falling->gameObject()->position().y, -0.5f * 9.81f, 0.15f);  // one second of free fall
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);

  // A sleeping body takes a velocity, and a teleport by hand keeps it.
  floating->Sleep();
  EXPECT_TRUE(floating->IsSleeping());
  floating->SetVelocity(vec3(0, 0, 1));
  EXPECT_FALSE(floating->IsSleeping());
  floating->gameObject()->SetPosition(vec3(0, 0, 20));
  world.RunFrames(50, 0.02f);
  EXPECT_NEAR(floating->gameObject()->position().z, 21, 1e-3f);

  EXPECT_FALSE(LogCapture().Contains("mass"));
  LogCapture log;
  floating->SetMass(0);
  EXPECT_EQ(floating->mass(), 1);
  EXPECT_TRUE(log.Contains("mass"));
}

TEST_F(PhysicsTest, BodyAtRestSleepsAfterAboutHalfASecond) {
  physics.SetGravity(vec3(0, -9.81f, 0));
  Box("slab", vec3(0, -0.5f, 0), vec3(10, 1, 10));
  SceneObject* box = Box("box", vec3(0, 0.5f, 0));
  Rigidbody* rb = Body(box);
  world.RunFrames(10, 0.02f);
  EXPECT_FALSE(rb->IsSleeping());
  world.RunFrames(20, 0.02f);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(box->position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  struct Pusher : Component {
    void FixedUpdate() override { gameObject()->SetPosition(gameObject()->position() + vec3(0.05f, 0, 0)); }
  };
  SceneObject* pusher = Box("pusher", vec3(0));
  pusher->AddComponent<Rigidbody>()->SetKinematic(true);
  pusher->AddComponent<Pusher>();
  SceneObject* box = Box("box", vec3(2, 0, 0));
  Body(box);
  ContactLog* boxLog = Log(box);
  world.RunFrames(60, 0.02f);
  EXPECT_NEAR(pusher->position().x, 3.0f, 1e-3f);
  EXPECT_GT(box->position().x, 3.5f);  // pushed ahead of it
  EXPECT_EQ(boxLog->Count("collision enter"), 1);
  EXPECT_EQ(boxLog->First("collision enter")->other, pusher->GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, ColliderLeftWithoutItsBodyBecomesStatic) {
  SceneObject* item = Box("item", vec3(0));
  Rigidbody* rb = Body(item);
  BoxCollider* box = item->GetComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  rb->SetKinematic(true);
  world.Destroy(rb);
  world.Frame(0.02f);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(physics.bodyCount(), 0u);
  item->SetPosition(vec3(0, 0, 8));
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(vec3(0), vec3(0, 0, 1), 100, &hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsTest, EqualStaticBoxesShareOneShape) {
  for (int i = 0; i < 50; ++i) Box("cube", vec3(4.0f * i, 0, 0));
  EXPECT_EQ(physics.colliderCount(), 50u);
  EXPECT_EQ(physics.shapeCount(), 1u);
}

TEST(PhysicsWithoutWorldTest, CollidersAndBodiesWarnOnceEachAndDoNothing) {
  LogCapture log;
  World world;
  SceneObject* o = world.CreateObject("lonely");
  auto* box = o->AddComponent<BoxCollider>();
  auto* rb = o->AddComponent<Rigidbody>();
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("'lonely'"));
  EXPECT_FALSE(box->inPhysicsWorld());
  rb->SetVelocity(vec3(1, 0, 0));
  rb->AddForce(vec3(1, 0, 0), ForceMode::Impulse);
  EXPECT_EQ(rb->velocity(), vec3(0));
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace

TEST_F(PhysicsTest, PairsNobodyListensToAreNotTrackedAndAListenerAddedLaterHearsAnEnter) {
  physics.SetGravity(vec3(0, -9.81f, 0));
  SceneObject* slab = Box("slab", vec3(0, -0.5f, 0), vec3(10, 1, 10));
  SceneObject* box = Box("box", vec3(0, 0.6f, 0));
  Rigidbody* rb = Body(box);
  ASSERT_LT(RunUntil([&] { return rb->IsSleeping(); }), 300);
  EXPECT_EQ(physics.contactCount(), 0u);

  // On the body's object and on the static side: each begins with an enter, then stays, even
  // though the body sleeps.
  for (SceneObject* listener : {box, slab}) {
    ContactLog* log = Log(listener);
    world.RunFrames(5, 0.02f);
    EXPECT_TRUE(rb->IsSleeping()) << listener->name;
    EXPECT_EQ(log->Count("collision enter"), 1) << listener->name;
    EXPECT_EQ(log->Count("collision stay"), 4) << listener->name;
    EXPECT_EQ(physics.contactCount(), 1u) << listener->name;
    world.Destroy(log);
    world.RunFrames(5, 0.02f);
    EXPECT_EQ(physics.contactCount(), 0u) << listener->name;
  }
}

// Stays of a pair are delivered only while some component on either side listens for them; one
// that joins a pair already told of its start hears its stays from the next step on.
TEST_F(PhysicsTest, AStayListenerJoiningAPairHeardOnlyForItsStartHearsItsStays) {
  physics.SetGravity(vec3(0, -9.81f, 0));
  SceneObject* slab = Box("slab", vec3(0, -0.5f, 0), vec3(10, 1, 10));
  SceneObject* box = Box("box", vec3(0, 0.6f, 0));
  Rigidbody* rb = Body(box);
  auto* enters = box->AddComponent<EnterCounter>();
  ASSERT_LT(RunUntil([&] { return rb->IsSleeping(); }), 300);
  EXPECT_EQ(enters->enters, 1);
  EXPECT_EQ(physics.contactCount(), 1u);

  for (int round = 0; round < 2; ++round) {
    ContactLog* log = Log(round == 0 ? slab : box);
    world.RunFrames(5, 0.02f);
    EXPECT_EQ(log->Count("collision stay"), 5) << "round " << round;
    EXPECT_EQ(log->Count("collision enter"), 0) << "round " << round;
    world.Destroy(log);
    world.RunFrames(1, 0.02f);
  }
  EXPECT_EQ(enters->enters, 1);
}

namespace {

// What a run of the pile scene leaves: every body's pose and velocity, bit for bit, and the
// driven box's contact events in the order they came.
struct PileRun {
  std::vector<vec3> positions;
  std::vector<quat> rotations;
  std::vector<vec3> velocities;
  std::vector<std::string> events;
  std::string rayHit;
};

// A pile of boxes dropped on a floor of touching blocks among taller ones and pushed through by a
// driven box: bodies resting on several blocks at once, islands that join and split, bodies that
// fall asleep and wake, pairs made and dropped in every step. With `reshaped`, a static box far
// below, out of everyone's reach, comes before each block and every block is moved away and back
// by hand before the bodies come: the library's trees take another shape and their walks find
// the pairs in another order.
PileRun RunPile(bool reshaped) {
  World world;
  auto& physics = world.AddSystem<PhysicsWorld>(world);
  physics.SetGravity(vec3(0, -9.81f, 0));
  auto box = [&](const std::string& name, vec3 at, vec3 size) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  };
  std::vector<SceneObject*> blocks;
  for (int i = 0; i < 196; ++i) {
    const auto x = static_cast<float>(i % 14 - 7), z = static_cast<float>(i / 14 - 7);
    if (reshaped) box("far " + std::to_string(i), vec3(x * 7, -300, z * 3), vec3(2));
    blocks.push_back(box("floor " + std::to_string(i), vec3(x, -0.5f, z), vec3(1)));
    if (i % 13 == 0) blocks.push_back(box("pillar " + std::to_string(i), vec3(x * 1.5f, 0.5f, z * 1.5f), vec3(1)));
  }
  if (reshaped)
    for (float dy : {100.0f, -100.0f}) {
      for (SceneObject* o : blocks) o->SetPosition(o->position() + vec3(0, dy, 0));
      physics.Raycast(vec3(0), vec3(0, 1, 0), 1, nullptr);  // files the moves
    }
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 36; ++i) {
    SceneObject* o = box("small " + std::to_string(i),
                         vec3(static_cast<float>(i % 3) * 0.45f - 4.3f, 0.3f + 0.5f * static_cast<float>(i / 9),
                              static_cast<float>(i / 3 % 3) * 0.45f - 1.6f + 0.07f * static_cast<float>(i % 5)),
                         vec3(0.4f));
    bodies.push_back(o->AddComponent<Rigidbody>());
  }
  box("seam b", vec3(21, 0.5f, 0), vec3(1));
  box("seam a", vec3(20, 0.5f, 0), vec3(1));
  SceneObject* driven = box("driven", vec3(-6.5f, 0.5f, -1.2f), vec3(1));
  bodies.push_back(driven->AddComponent<Rigidbody>());
  bodies.back()->SetMass(50);
  driven->AddComponent<Driver>()->velocity = vec3(3, 0, 0.2f);
  ContactLog* log = driven->AddComponent<ContactLog>();

  for (int frame = 0; frame < 400; ++frame) {
    if (frame == 200) driven->GetComponent<Driver>()->velocity = vec3(-3, 0, -0.3f);
    // Into the settled pile, overlapping several boxes at once: the new pairs come from one walk
    // of the trees, in their order.
    if (frame >= 100 && frame % 25 == 0) {
      const float k = static_cast<float>(frame / 25);
      SceneObject* o = box("dropped " + std::to_string(frame), vec3(-3.85f + 0.05f * k, 0.6f, -1.15f - 0.03f * k), vec3(0.9f));
      bodies.push_back(o->AddComponent<Rigidbody>());
      // And one of the pile leaves at once, while the new pairs are still unsorted.
      bodies[static_cast<std::size_t>(frame / 25)]->gameObject()->SetActive(false);
    }
    world.Frame(0.02f);
  }

  PileRun run;
  for (Rigidbody* rb : bodies) {
    run.positions.push_back(rb->gameObject()->position());
    run.rotations.push_back(rb->gameObject()->rotation());
    run.velocities.push_back(rb->velocity());
  }
  for (const auto& e : log->entries)
    run.events.push_back(std::to_string(e.frame) + " " + e.what + " " + e.other->gameObject()->name);
  // Along the seam between two touching blocks' faces: both are hit at the same distance.
  RaycastHit hit;
  if (physics.Raycast(vec3(20.5f, 0.5f, 10), vec3(0, 0, -1), 50, &hit)) run.rayHit = hit.collider->gameObject()->name;
  return run;
}

}  // namespace

TEST(PhysicsDeterminismTest, BodiesMoveTheSameWhateverShapeTheLibrarysTreesTake) {
  const PileRun first = RunPile(false);
  const PileRun reshaped = RunPile(true);
  ASSERT_EQ(first.positions.size(), reshaped.positions.size());
  for (std::size_t i = 0; i < first.positions.size(); ++i) {
    // Bit for bit, not near: a different order of contacts drifts by rounding first.
    EXPECT_EQ(std::memcmp(&first.positions[i], &reshaped.positions[i], sizeof(vec3)), 0) << "body " << i;
    EXPECT_EQ(std::memcmp(&first.rotations[i], &reshaped.rotations[i], sizeof(quat)), 0) << "body " << i;
    EXPECT_EQ(std::memcmp(&first.velocities[i], &reshaped.velocities[i], sizeof(vec3)), 0) << "body " << i;
  }
  EXPECT_EQ(first.events, reshaped.events);
  EXPECT_EQ(first.rayHit, "seam b");
  EXPECT_EQ(reshaped.rayHit, "seam b");
  // The scene did what it is for: the driven box met blocks and small boxes.
  EXPECT_GT(first.events.size(), 20u);
}
