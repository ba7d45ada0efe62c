/*
 * Tests the camera controller in a scene where five rigs follow a rover and the main camera is
 * moved by the rig system. Switching works by activating one rig's object and deactivating the
 * rest; the rig system then blends the main camera over during the following frames. Checks on rig
 * state can thus follow a call at once, while checks on the main camera's position need frames to
 * pass first. The sky colour tests call the controller and read the SkyGradient directly, with no
 * frame in between.
 */
#include "player/camera_controller.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render_data.h"
#include "engine/world.h"

using namespace eng;
using game::CameraController;
using game::ColorGradient;

namespace {

constexpr float kDt = 0.02f;

void ExpectColor(vec4 actual, vec4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

// The main camera with its shake source and sky, five rigs following the rover, and two more
// objects to look at.
class CameraControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rig system is added before any frame runs, since it is what moves the main camera to the
    // active rig.
    rigs = &world.AddSystem<CameraRigSystem>(world);
    world.BeginBuild();
    mainCamera = world.CreateObject("Main Camera");
    mainCamera->tag = "MainCamera";
    mainCamera->AddComponent<Camera>();
    mainCamera->AddComponent<ImpulseSource>();
    sky = mainCamera->AddComponent<SkyGradient>();
    rover = world.CreateObject("Rover");
    a = world.CreateObject("A");
    a->SetPosition(vec3(20, 0, 0));
    b = world.CreateObject("B");
    b->SetPosition(vec3(-20, 0, 5));
    controller = world.CreateObject("Camera Controller")->AddComponent<CameraController>();
    for (int i = 0; i < 5; ++i) {
      SceneObject* rig = world.CreateObject("Rig " + std::to_string(i));
      auto* vcam = rig->AddComponent<VirtualCamera>();
      vcam->follow = rover;
      vcam->lookAt = rover;
      // Each rig gets its own distance and field of view: rig 0 sits at z -8 with 50 degrees, rig
      // 4 at z -12 with 54. A mix-up between rigs is then visible in the numbers.
      vcam->followOffset = vec3(0, 11, -8 - i);
      vcam->fieldOfView = 50 + static_cast<float>(i);
      controller->cameras.emplace_back(rig);
    }
    // Colour keys sit at 0, 0.6 and 1, and both alpha keys are 1, so the gradient is opaque over
    // its whole length.
    controller->spaceGradientBG.SetKeys({{vec3(0.3f, 0.5f, 0.9f), 0}, {vec3(0.18f, 0.1f, 0.35f), 0.6f}, {vec3(0.02f, 0.02f, 0.05f), 1}},
                                        {{1, 0}, {1, 1}});
    world.EndBuild();
    world.Frame(kDt);
  }

  VirtualCamera* Rig(int i) const { return controller->cameras[i]->GetComponent<VirtualCamera>(); }
  // Collects the indices of all active rigs instead of returning one, so tests can detect two rigs
  // left on or none at all.
  std::vector<int> ActiveRigs() const {
    std::vector<int> on;
    for (int i = 0; i < 5; ++i)
      if (controller->cameras[i]->activeSelf()) on.push_back(i);
    return on;
  }
  SceneObject* Followed(int i) const { return Rig(i)->follow.get(); }

  World world;
  CameraRigSystem* rigs = nullptr;
  SceneObject* mainCamera = nullptr;
  SkyGradient* sky = nullptr;
  SceneObject* rover = nullptr;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  CameraController* controller = nullptr;
};

}  // namespace

TEST_F(CameraControllerTest, RegistersAndStartsOnTheResourceCollectingRig) {
  EXPECT_EQ(CameraController::instance, controller);
  EXPECT_EQ(controller->impulseSource.get(), mainCamera->GetComponent<ImpulseSource>());
  EXPECT_EQ(controller->cameraGradient.get(), sky);
  EXPECT_EQ(ActiveRigs(), std::vector<int>{0});
  EXPECT_EQ(controller->currentCamera, 0);
  // 60 frames of 0.02 s are 1.2 s, enough for the main camera to settle on the rig's offset before
  // its position is compared.
  world.RunFrames(60, kDt);
  EXPECT_EQ(rigs->liveRig(), Rig(0));
  EXPECT_NEAR(glm::distance(mainCamera->position(), rover->position() + vec3(0, 11, -8)), 0, 1e-3f);
  world.Destroy(controller->gameObject());
  // The static instance is checked after a frame, giving the destruction time to take effect.
  world.Frame(kDt);
  EXPECT_EQ(CameraController::instance, nullptr);
}

TEST_F(CameraControllerTest, SetTargetOffsetLeavesOnlyThatRigOn) {
  struct Case {
    int index;
    std::vector<int> on;
  };
  // Indices 5 and -1 match no rig, so all rigs go off, yet currentCamera still takes the number as
  // given. The last case shows that a valid index recovers from that state.
  const Case cases[] = {{2, {2}}, {4, {4}}, {0, {0}}, {5, {}}, {-1, {}}, {1, {1}}};
  for (const Case& c : cases) {
    controller->SetTargetOffset(c.index);
    EXPECT_EQ(ActiveRigs(), c.on) << "index " << c.index;
    EXPECT_EQ(controller->currentCamera, c.index);
  }
  controller->SetTargetOffset(3);
  // From 3 the next rig is 4, and the step after that wraps to 0.
  controller->SetNextTargetOffset();
  EXPECT_EQ(ActiveRigs(), std::vector<int>{4});
  controller->SetNextTargetOffset();
  EXPECT_EQ(ActiveRigs(), std::vector<int>{0});
  EXPECT_EQ(controller->currentCamera, 0);
}

TEST_F(CameraControllerTest, SwitchingRigsBlendsTheMainCameraOver) {
  world.RunFrames(60, kDt);
  const vec3 from = mainCamera->position();
  controller->SetTargetOffset(1);
  const vec3 to = rover->position() + vec3(0, 11, -9);
  world.Frame(kDt);
  // The two rigs are one unit apart in z, so after a single frame the camera must still have more
  // than 0.5 to go. A jump straight to the new rig would fail here.
  EXPECT_GT(glm::distance(mainCamera->position(), to), 0.5f * glm::distance(from, to));
  world.RunFrames(50, kDt);
  EXPECT_NEAR(glm::distance(mainCamera->position(), to), 0, 1e-3f);
}

TEST_F(CameraControllerTest, SetFOVChangesOnlyTheActiveRig) {
  controller->SetTargetOffset(3);
  controller->SetFOV(72);
  // The other rigs must keep the values from SetUp, such as 51 for rig 1.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Rig(i)->fieldOfView, i == 3 ? 72 : 50 + i) << "rig " << i;
  controller->SetTargetOffset(7);
  controller->SetFOV(10);  // no active rig: nothing changes
  EXPECT_FLOAT_EQ(Rig(3)->fieldOfView, 72);
}

TEST_F(CameraControllerTest, SetNewTargetPointsEveryRigAtIt) {
  controller->SetNewTarget(a);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Rig(i)->follow.get(), a);
    EXPECT_EQ(Rig(i)->lookAt.get(), a);
  }
}

TEST_F(CameraControllerTest, TemporaryTargetReturnsAfterTwoSecondsOfGameTime) {
  controller->SetTemporaryTarget(a);
  EXPECT_EQ(Followed(0), a);
  EXPECT_EQ(Followed(4), a);
  world.RunFrames(95, kDt);  // 1.9 s
  EXPECT_EQ(Followed(2), a);
  // Paused: the return waits.
  world.SetTimeScale(0);
  // These 300 frames would be 6 s at normal speed, three times the wait, so a timer on unscaled
  // time would have returned already.
  world.RunFrames(300, kDt);
  EXPECT_EQ(Followed(2), a);
  world.SetTimeScale(1);
  // Six more frames bring game time from 1.9 s to 2.02 s, just past the two seconds.
  world.RunFrames(6, kDt);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Rig(i)->follow.get(), rover);
    EXPECT_EQ(Rig(i)->lookAt.get(), rover);
  }
}

TEST_F(CameraControllerTest, SecondTemporaryTargetRemembersTheFirst) {
  controller->SetTemporaryTarget(a);
  world.RunFrames(50, kDt);  // 1 s
  // The target remembered by this call is the one followed now, A, and not the rover. The first
  // return is not cancelled, so both run: at 2 s back to the rover, at 3 s to A.
  controller->SetTemporaryTarget(b);
  EXPECT_EQ(Followed(0), b);
  world.RunFrames(55, kDt);  // 2.1 s: the first return
  EXPECT_EQ(Followed(0), rover);
  world.RunFrames(50, kDt);  // 3.1 s: the second return brings back A, which stays
  EXPECT_EQ(Followed(0), a);
  world.RunFrames(200, kDt);
  EXPECT_EQ(Followed(0), a);
}

TEST_F(CameraControllerTest, GradientFromOneColourIsLighterInTheMiddle) {
  controller->SetGradient(vec4(0, 0, 0, 1));
  ExpectColor(sky->bottom, vec4(0, 0, 0, 1));
  // The middle is the given colour plus 0.1 in red, green and blue, while both ends keep the
  // colour itself.
  ExpectColor(sky->middle, vec4(0.1f, 0.1f, 0.1f, 1));
  ExpectColor(sky->top, vec4(0, 0, 0, 1));
  controller->SetGradient(vec4(0.2f, 0.4f, 0.6f, 0.3f));  // the alpha keys make it opaque
  ExpectColor(sky->bottom, vec4(0.2f, 0.4f, 0.6f, 1));
  ExpectColor(sky->middle, vec4(0.3f, 0.5f, 0.7f, 1));
}

TEST_F(CameraControllerTest, SpaceBackgroundFollowsTheRocketsHeight) {
  const ColorGradient& g = controller->spaceGradientBG;
  struct Case {
    float y, maxY, fraction;
  };
  // The fraction is y / maxY held between 0 and 1: 27 / 45 = 0.6 lands on the middle colour key,
  // 90 / 45 = 2 is cut to 1, and -5 is raised to 0. A maxY of 0 cannot be divided by and counts as
  // the top, even when y is 0 too.
  const Case cases[] = {{0, 45, 0}, {27, 45, 0.6f}, {45, 45, 1}, {90, 45, 1}, {-5, 45, 0}, {10, 0, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " of " << c.maxY);
    controller->SetSpaceBackground(c.y, c.maxY);
    ExpectColor(sky->bottom, g.Evaluate(c.fraction));
    // Alpha gets no increase because the middle stays opaque.
    ExpectColor(sky->middle, g.Evaluate(c.fraction) + vec4(0.1f, 0.1f, 0.1f, 0));
  }
}

TEST_F(CameraControllerTest, RandomRocketCamPicksAFlightView) {
  world.random().Seed(11);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    controller->RandomRocketCam();
    // Rigs 1 to 3 are the allowed picks; 0, the resource collecting rig, and 4 must not come up.
    ASSERT_GE(controller->currentCamera, 1);
    ASSERT_LE(controller->currentCamera, 3);
    EXPECT_EQ(ActiveRigs(), std::vector<int>{controller->currentCamera});
    seen.insert(controller->currentCamera);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CameraControllerTest, SpaceKeyShakesTheCameraBriefly) {
  // The resting position has to be free of blend movement, or that movement would pass for a
  // shake.
  world.RunFrames(60, kDt);
  const vec3 resting = mainCamera->position();
  world.input().SetDeveloperKeys(true);
  world.input().KeyPress("space");
  world.Frame(kDt);
  world.Frame(kDt);
  EXPECT_GT(glm::distance(mainCamera->position(), resting), 1e-3f);
  // One more second lets the shake die out, and the camera must come back to where it was, without
  // a lasting offset.
  world.RunFrames(50, kDt);
  EXPECT_NEAR(glm::distance(mainCamera->position(), resting), 0, 1e-4f);
}

TEST(CameraControllerSetupTest, MissingCameraPiecesWarnOnceAndDoNothing) {
  LogCapture log;
  World world;
  world.BeginBuild();
  // This world has no main camera, no sky, no impulse source and no rigs, so the calls below meet
  // missing pieces and an empty camera list.
  auto* controller = world.CreateObject("Camera Controller")->AddComponent<CameraController>();
  world.EndBuild();
  world.Frame(kDt);
  controller->ShakeCamera();
  // The shake and gradient calls are made twice to show that the repeat stays silent; the counts
  // at the end expect one message for each.
  controller->ShakeCamera();
  controller->SetGradient(vec4(1));
  controller->SetGradient(vec4(1));
  controller->SetTemporaryTarget(nullptr);
  controller->SetNextTargetOffset();
  EXPECT_EQ(log.CountContaining("no main camera"), 1);
  EXPECT_EQ(log.CountContaining("does not shake"), 1);
  EXPECT_EQ(log.CountContaining("no sky gradient to colour"), 1);
}
