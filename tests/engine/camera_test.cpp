/*
 * Builds small worlds, steps them frame by frame and checks how rigs drive the main camera. The
 * fixture gives its tests a world with a rig system and one tagged camera, and they add virtual
 * cameras to it. A frame picks the live rig, moves the blend on and writes the resulting pose to
 * the camera object, so the tests change rigs first, run a frame and then read the pose. Looking
 * up the main camera and turning screen points into rays need no frame and are checked straight
 * after a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"

using namespace eng;

namespace {

// Gives the angle in radians as twice the arc cosine of the quaternion dot product: a quarter turn
// has a dot of 0.7071 and gives 1.5708. The absolute value is needed because q and -q are the same
// rotation. The cap at 1 keeps a dot rounded slightly above it from turning into NaN.
float AngleBetween(quat a, quat b) {
  return 2 * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : rigs(world.AddSystem<CameraRigSystem>(world)) {
    // The ray test relies on this size: its centre point is (270, 480) and its top edge is y =
    // 960.
    world.input().SetScreenSize(540, 960);
    cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<Camera>();
  }

  // An inactive rig is switched off before its component is added, so it does not count as
  // activated until the test activates its object. That lets a test choose the activation order
  // apart from the creation order.
  VirtualCamera* Rig(vec3 position, vec3 euler, float fov, int priority = 10, bool active = true) {
    SceneObject* o = world.CreateObject("rig");
    o->SetPosition(position);
    o->SetEulerAngles(euler);
    if (!active) o->SetActive(false);
    auto* v = o->AddComponent<VirtualCamera>();
    v->fieldOfView = fov;
    v->priority = priority;
    return v;
  }

  // The tolerance covers position and field of view, and 0 asks for exact equality. The angle
  // keeps its own 1e-3, because the arc cosine magnifies rounding near 1: a dot that is 6e-8 too
  // small already reads as about 7e-4 radians.
  void ExpectPose(const CameraPose& got, const CameraPose& want, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(glm::distance(got.position, want.position), 0, tol) << what;
    EXPECT_NEAR(AngleBetween(got.rotation, want.rotation), 0, 1e-3f) << what;
    EXPECT_NEAR(got.fieldOfView, want.fieldOfView, tol) << what;
  }

  // Must stay declared before the reference below it, which the constructor binds to a system
  // living in this world.
  World world;
  CameraRigSystem& rigs;
  SceneObject* cameraObject;
  Camera* camera;
};

// Both switches count: a disabled component and an inactive object each take the camera out of the
// search, even with its tag in place.
TEST_F(CameraTest, MainFindsTheTaggedActiveCamera) {
  EXPECT_EQ(Camera::Main(world), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  camera->SetEnabled(true);
  cameraObject->SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(CameraTest, SwitchBlendsFromTheOldPoseToTheNewOverTheBlendTime) {
  VirtualCamera* a = Rig(vec3(0, 0, 0), vec3(0, 0, 0), 40);
  // Has the same priority as the first rig but starts inactive, so the first frame can only choose
  // the other one.
  VirtualCamera* b = Rig(vec3(10, 0, 0), vec3(0, 90, 0), 80, 10, false);
  world.Frame(0.02f);
  ExpectPose(rigs.pose(), a->TargetPose(), "the first rig is taken at once");

  b->gameObject()->SetActive(true);  // activated last: wins the tie
  world.Frame(0.02f);
  // The live rig changes in the switch frame, while the pose still shows the old view because the
  // blend has made no progress yet.
  EXPECT_EQ(rigs.liveRig(), b);
  ExpectPose(rigs.pose(), a->TargetPose(), "no jump at the start");

  world.RunFrames(20, 0.02f);  // 0.4 s: half the blend, half the sine in-out curve
  // Each part is the mean of the two rigs: x between 0 and 10, yaw between 0 and 90, field of view
  // between 40 and 80.
  ExpectPose(rigs.pose(), {vec3(5, 0, 0), FromEuler(vec3(0, 45, 0)), 60}, "halfway", 1e-3f);
  EXPECT_TRUE(rigs.isBlending());

  // These frames bring the time since the switch to 0.8 s, the whole blend. The pose must then
  // equal the target exactly, with no rounding left over from interpolation.
  world.RunFrames(20, 0.02f);
  EXPECT_FALSE(rigs.isBlending());
  ExpectPose(rigs.pose(), b->TargetPose(), "exact at the end", 0);
  EXPECT_EQ(cameraObject->position(), rigs.pose().position);
  EXPECT_EQ(camera->fieldOfView, 80);
}

TEST_F(CameraTest, BlendEasesInAndOut) {
  Rig(vec3(0), vec3(0), 60);
  VirtualCamera* b = Rig(vec3(8, 0, 0), vec3(0), 60, 10, false);
  world.Frame(0.02f);
  b->gameObject()->SetActive(true);
  std::vector<float> xs;
  // Takes 41 samples: the switch frame at progress 0, then 40 steps of 0.02 s up to the end of the
  // blend, with the midpoint at index 20.
  for (int i = 0; i <= 40; ++i) {
    world.Frame(0.02f);
    xs.push_back(rigs.pose().position.x);
  }
  // Sine in-out: slow at both ends, fastest in the middle, never moving back.
  for (std::size_t i = 1; i < xs.size(); ++i) ASSERT_GE(xs[i], xs[i - 1]);
  // On a sine curve over 8 units the first step is about 0.012 and the one before the midpoint
  // about 0.31.
  EXPECT_LT(xs[1] - xs[0], xs[20] - xs[19]);
  EXPECT_LT(xs[40] - xs[39], xs[20] - xs[19]);
}

TEST_F(CameraTest, SwitchDuringABlendStartsFromThePoseReached) {
  Rig(vec3(0), vec3(0), 60);
  VirtualCamera* b = Rig(vec3(10, 0, 0), vec3(0), 60, 10, false);
  VirtualCamera* c = Rig(vec3(0, 10, 0), vec3(0), 60, 10, false);
  world.Frame(0.02f);
  b->gameObject()->SetActive(true);
  // One frame for the switch and 20 more for 0.4 s, which puts the blend halfway at x = 5.
  world.RunFrames(21, 0.02f);
  const CameraPose reached = rigs.pose();
  ASSERT_NEAR(reached.position.x, 5, 1e-3f);
  c->gameObject()->SetActive(true);
  world.Frame(0.02f);
  EXPECT_EQ(rigs.liveRig(), c);
  // The new blend starts from a copy of the pose shown at the switch. Starting from the second
  // rig's target would make the view jump from x = 5 to x = 10.
  ExpectPose(rigs.pose(), reached, "continues from where the blend was");
  world.RunFrames(40, 0.02f);
  ExpectPose(rigs.pose(), c->TargetPose(), "ends on the new rig", 0);
}

TEST_F(CameraTest, BlendRunsOnRealTimeWhileTheGameIsFrozen) {
  Rig(vec3(0), vec3(0), 60);
  VirtualCamera* b = Rig(vec3(10, 0, 0), vec3(0), 60, 10, false);
  world.Frame(0.02f);
  world.SetTimeScale(0);
  b->gameObject()->SetActive(true);
  // The switch frame plus 40 steps of 0.02 s cover the whole blend. Measured in game time, it
  // would still stand at x = 0.
  world.RunFrames(41, 0.02f);
  ExpectPose(rigs.pose(), b->TargetPose(), "finished with time scale 0", 0);
}

// The rows hold indices into the rigs in creation order. Priority decides first, and among equals
// the one activated or raised last wins, so raising a rig of priority 5 cannot beat one of 10.
TEST_F(CameraTest, PriorityThenLatestActivationPicksTheLiveRig) {
  struct Case {
    const char* name;
    std::vector<int> priorities;
    std::vector<int> activationOrder;
    int prioritize;  // rig raised after activation, -1 none
    int disable;     // rig whose component is switched off, -1 none
    int live;
  };
  const Case cases[] = {
      {"highest priority", {10, 20, 5}, {0, 1, 2}, -1, -1, 1},
      {"highest priority activated first", {10, 20, 5}, {1, 2, 0}, -1, -1, 1},
      {"tie: the latest activated", {10, 10}, {0, 1}, -1, -1, 1},
      {"tie: the latest activated, other order", {10, 10}, {1, 0}, -1, -1, 0},
      {"tie: raised by Prioritize", {10, 10, 10}, {0, 1, 2}, 0, -1, 0},
      {"a raised lower priority does not win", {5, 10}, {0, 1}, 0, -1, 1},
      {"disabled rigs do not count", {10, 20}, {0, 1}, -1, 1, 0},
  };
  for (const Case& c : cases) {
    std::vector<VirtualCamera*> made;
    // Made inactive, so that the loop below alone sets the activation order.
    for (int p : c.priorities) made.push_back(Rig(vec3(static_cast<float>(made.size())), vec3(0), 60, p, false));
    for (int i : c.activationOrder) made[i]->gameObject()->SetActive(true);
    if (c.prioritize >= 0) made[c.prioritize]->Prioritize();
    if (c.disable >= 0) made[c.disable]->SetEnabled(false);
    world.Frame(0.02f);
    EXPECT_EQ(rigs.liveRig(), made[c.live]) << c.name;
    // The cases share one world, so the rigs of this one must be gone before the next. The extra
    // frame completes the removal and also shows that no live rig is kept once its object is
    // destroyed.
    for (VirtualCamera* v : made) world.Destroy(v->gameObject());
    world.Frame(0.02f);
    EXPECT_EQ(rigs.liveRig(), nullptr);
  }
}

TEST_F(CameraTest, FollowOffsetAndLookAtGiveThePose) {
  SceneObject* rover = world.CreateObject("rover");
  rover->SetPosition(vec3(3, 0, 4));
  VirtualCamera* rig = Rig(vec3(0), vec3(0), 50);
  rig->follow = rover;
  rig->lookAt = rover;
  rig->followOffset = vec3(0, 11, -8);
  world.Frame(0.02f);
  const CameraPose p = rigs.pose();
  // The target at (3, 0, 4) plus the offset (0, 11, -8) gives (3, 11, -4). The way back to the
  // target is the offset reversed, (0, -11, 8), which is the expected view direction.
  EXPECT_NEAR(glm::distance(p.position, vec3(3, 11, -4)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(p.rotation * vec3(0, 0, 1), glm::normalize(vec3(0, -11, 8))), 0, 1e-4f);
  // The forward direction alone says nothing about roll: a camera turned upside down around it
  // would pass the check above.
  EXPECT_GT((p.rotation * vec3(0, 1, 0)).y, 0) << "upright";
  EXPECT_NEAR(glm::distance(cameraObject->forward(), glm::normalize(vec3(0, -11, 8))), 0, 1e-4f);
  EXPECT_EQ(camera->fieldOfView, 50);
}

TEST_F(CameraTest, DampingClosesMostOfTheGapInItsTime) {
  SceneObject* rover = world.CreateObject("rover");
  VirtualCamera* rig = Rig(vec3(0), vec3(0), 50);
  rig->follow = rover;
  rig->lookAt = rover;
  rig->followOffset = vec3(0, 11, -8);
  rig->damping = 0.3f;
  world.Frame(0.02f);
  EXPECT_NEAR(rigs.pose().position.x, 0, 1e-5f) << "a rig going live starts on its target";

  rover->SetPosition(vec3(5, 0, 0));
  world.Frame(0.02f);
  const float afterOne = rigs.pose().position.x;
  EXPECT_GT(afterOne, 0);
  // One frame may close less than half of the gap of 5, so a rig that snaps to its target fails
  // here.
  EXPECT_LT(afterOne, 2.5f);
  world.RunFrames(14, 0.02f);  // 0.3 s in all
  // After 15 frames of 0.02 s, equal to the damping time, 1% of the gap is left: 5 * 0.99 = 4.95.
  EXPECT_NEAR(rigs.pose().position.x, 5 * 0.99f, 1e-3f);
  // Still aimed at the target from the lagging position.
  const vec3 toTarget = glm::normalize(rover->position() - rigs.pose().position);
  EXPECT_NEAR(glm::distance(rigs.pose().rotation * vec3(0, 0, 1), toTarget), 0, 1e-4f);
}

TEST_F(CameraTest, ShakeDecaysToNothingAfterItsDuration) {
  VirtualCamera* rig = Rig(vec3(1, 2, 3), vec3(10, 20, 0), 60);
  auto* source = cameraObject->AddComponent<ImpulseSource>();
  // Makes the rig live and turns the camera object to the rig's angles, so the forward direction
  // passed to the impulse is the one actually viewed.
  world.Frame(0.01f);
  source->GenerateImpulse(cameraObject->forward());
  std::vector<float> offsets;
  for (int i = 0; i < 25; ++i) {  // 0.25 s at 100 frames a second
    world.Frame(0.01f);
    // The rig's target pose carries no shake, so the distance from it is the shake alone.
    offsets.push_back(glm::distance(rigs.pose().position, rig->TargetPose().position));
  }
  // Compares the first 8 samples, up to 0.08 s, with the last 8, from 0.18 s to 0.25 s.
  const float early = *std::max_element(offsets.begin(), offsets.begin() + 8);
  const float late = *std::max_element(offsets.end() - 8, offsets.end());
  EXPECT_GT(early, 0.05f);
  EXPECT_LT(late, early * 0.5f);
  // The square root of 2 allows for both axes across the view being at full amplitude at once; the
  // small extra is for rounding.
  for (float o : offsets) EXPECT_LE(o, source->amplitude * std::sqrt(2.0f) + 1e-5f);
  // Across the view only: the camera does not move along its forward axis.
  const vec3 d = rigs.pose().position - rig->TargetPose().position;
  EXPECT_NEAR(glm::dot(d, cameraObject->forward()), 0, 1e-5f);

  world.Frame(0.01f);
  ExpectPose(rigs.pose(), rig->TargetPose(), "no shake after the duration", 0);
}

TEST_F(CameraTest, ImpulseWithoutRigSystemWarnsAndDoesNothing) {
  // A separate world is needed because the fixture's own already has a rig system.
  World other;
  auto* source = other.CreateObject("cam")->AddComponent<ImpulseSource>();
  LogCapture log;
  source->GenerateImpulse();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(CameraTest, WithoutARigTheCameraKeepsItsOwnTransform) {
  cameraObject->SetPosition(vec3(1, 2, 3));
  cameraObject->SetEulerAngles(vec3(0, 30, 0));
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(cameraObject->position(), vec3(1, 2, 3));

  // The first rig this world has had live is taken at once, with no blend from the camera's own
  // transform.
  VirtualCamera* rig = Rig(vec3(7, 0, 0), vec3(0), 60);
  world.Frame(0.02f);
  EXPECT_EQ(cameraObject->position(), vec3(7, 0, 0));
  rig->gameObject()->SetActive(false);
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(cameraObject->position(), vec3(7, 0, 0)) << "stays where the last rig left it";

  // A rig after a gap blends from where the camera stands.
  cameraObject->SetPosition(vec3(0, 0, 0));
  // The camera was moved to the origin after the last rig went, so the blend must start there and
  // not at that rig's (7, 0, 0).
  Rig(vec3(0, 4, 0), vec3(0), 60);
  world.Frame(0.02f);
  EXPECT_NEAR(glm::distance(cameraObject->position(), vec3(0, 0, 0)), 0, 1e-4f);
  EXPECT_TRUE(rigs.isBlending());
}

TEST_F(CameraTest, FirstRigAfterASceneLoadIsTakenAtOnce) {
  world.AddScene({"Level", [](World& w) {
                    SceneObject* cam = w.CreateObject("Main Camera");
                    cam->tag = "MainCamera";
                    cam->AddComponent<Camera>();
                    SceneObject* r = w.CreateObject("rig");
                    r->SetPosition(vec3(0, 5, 0));
                    r->AddComponent<VirtualCamera>();
                  }});
  // This rig is live before the load. Were its pose carried over, the new scene would open with a
  // blend from x = 50.
  Rig(vec3(50, 0, 0), vec3(0), 60);
  world.Frame(0.02f);
  world.LoadSceneNow(0);
  world.Frame(0.02f);
  EXPECT_FALSE(rigs.isBlending());
  // Asks for the main camera instead of using the fixture's pointer, since the loaded scene builds
  // its own.
  EXPECT_EQ(Camera::Main(world)->gameObject()->position(), vec3(0, 5, 0));
}

// Does without the fixture, which adds the rig system before any rig exists. Here the system comes
// last and must find the rig that is already active.
TEST(CameraRigSystemTest, PicksUpRigsBuiltBeforeIt) {
  World world;
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  SceneObject* r = world.CreateObject("rig");
  r->SetPosition(vec3(0, 3, 0));
  auto* rig = r->AddComponent<VirtualCamera>();
  auto& rigs = world.AddSystem<CameraRigSystem>(world);
  world.Frame(0.02f);
  EXPECT_EQ(rigs.liveRig(), rig);
  EXPECT_EQ(cam->position(), vec3(0, 3, 0));
}

TEST_F(CameraTest, ScreenCentreRayIsTheCameraForward) {
  cameraObject->SetPosition(vec3(2, 3, -4));
  cameraObject->SetEulerAngles(vec3(20, 35, 0));
  vec3 origin, dir;
  camera->ScreenPointToRay(vec2(270, 480), &origin, &dir);
  EXPECT_NEAR(glm::distance(dir, cameraObject->forward()), 0, 1e-5f);
  // Rays start on the near plane, not at the camera's position.
  EXPECT_NEAR(glm::distance(origin, cameraObject->position() + cameraObject->forward() * camera->nearClip), 0, 1e-5f);

  // The top edge of the screen is half the vertical field of view above the forward.
  camera->ScreenPointToRay(vec2(270, 960), nullptr, &dir);
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(dir, cameraObject->forward()))), camera->fieldOfView / 2, 1e-3f);
  EXPECT_GT(glm::dot(dir, cameraObject->up()), 0);

  // And back: a point along any ray lands on its screen point; right is right.
  camera->ScreenPointToRay(vec2(500, 100), &origin, &dir);
  const vec3 s = camera->WorldToScreenPoint(origin + dir * 10.0f);
  EXPECT_NEAR(s.x, 500, 1e-2f);
  EXPECT_NEAR(s.y, 100, 1e-2f);
  EXPECT_GT(s.z, 0);
  EXPECT_GT(glm::dot(dir, cameraObject->right()), 0);
  EXPECT_LT(camera->WorldToScreenPoint(cameraObject->position() - cameraObject->forward()).z, 0) << "behind";

  // The renderer's matrices agree with the same projection.
  const glm::vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * glm::vec4(origin + dir * 10.0f, 1);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 540, 500, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 960, 100, 1e-2f);
  EXPECT_LT(std::fabs(clip.z / clip.w), 1);
}

// The main camera is asked for again after each change, with no frame between: a switch is seen
// on the very next query.
TEST_F(CameraTest, MainSeesEveryCameraSwitchAtOnce) {
  SceneObject* group = world.CreateObject("group");
  SceneObject* second = world.CreateObject("Second Camera", group);
  Camera* other = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), camera) << "untagged";
  second->tag = "MainCamera";
  EXPECT_EQ(Camera::Main(world), camera) << "both tagged: the first in the scene's order";
  cameraObject->tag = "Untagged";
  EXPECT_EQ(Camera::Main(world), other) << "the first one's tag taken off";
  cameraObject->tag = "MainCamera";
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), other) << "the first one switched off";
  camera->SetEnabled(true);
  cameraObject->SetActive(false);
  EXPECT_EQ(Camera::Main(world), other) << "the first one's object switched off";
  cameraObject->SetActive(true);
  EXPECT_EQ(Camera::Main(world), camera) << "the first one back";

  // A camera made later but placed earlier in the scene: the scene's order decides.
  SceneObject* earlier = world.CreateObject("Earlier Camera", cameraObject);
  earlier->tag = "MainCamera";
  Camera* child = earlier->AddComponent<Camera>();
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), child) << "a child of the first object comes before the other root";
  Camera* extra = cameraObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), extra) << "an object's own camera comes before its children's";
  extra->SetEnabled(false);
  // Between the begin and end of a build, new components exist but have not woken yet.
  world.BeginBuild();
  SceneObject* built = world.CreateObject("Built Camera");
  built->tag = "MainCamera";
  Camera* waiting = built->AddComponent<Camera>();
  // The built object is the last root, so the cameras ahead of it must be off before it can be the
  // answer.
  other->SetEnabled(false);
  child->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), waiting) << "found by what wakes in the same build, before it has woken";
  world.EndBuild();
  other->SetEnabled(true);
  // Destroys just the component. The object keeps its tag, yet the last check still finds no
  // camera.
  world.Destroy(waiting);
  EXPECT_EQ(Camera::Main(world), other) << "destroyed, though still there until the frame ends";
  world.Destroy(cameraObject);
  world.Frame(0.02f);
  EXPECT_EQ(Camera::Main(world), other) << "destroyed";
  world.Destroy(second);
  world.Frame(0.02f);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
