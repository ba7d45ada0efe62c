// The gameplay loop's switches into the camera and the sky: the driving view when play starts,
// the launch view and the stars when the rocket launches.
#include <gtest/gtest.h>

#include "core/flow_scene.h"
#include "core/gameplay_loop.h"
#include "engine/camera.h"
#include "engine/render_data.h"
#include "engine/tween_system.h"
#include "player/camera_controller.h"
#include "player/sky.h"

using namespace flowtest;

namespace {

// Extends the flow scene with what a launch switches: a tagged camera, a controller with five bare
// rigs, and one star layer. The rigs do nothing but be active or not, which is how the tests see
// which view is chosen.
class LaunchViewTest : public FlowTest {
 protected:
  LaunchViewTest() {
    world.AddSystem<eng::TweenSystem>(world);
    world.AddSystem<eng::CameraRigSystem>(world);
    // The constructor only stores this callback, and the objects appear when the scene runs it on
    // its world. The gameplay loop must exist by then, because the lookup below is used at once.
    scene.extra = [this](eng::World& w) {
      eng::SceneObject* camera = w.CreateObject("Main Camera");
      camera->tag = "MainCamera";
      camera->AddComponent<eng::Camera>();
      auto* controller = w.CreateObject("Camera Controller")->AddComponent<game::CameraController>();
      for (int i = 0; i < 5; ++i) {
        eng::SceneObject* rig = w.CreateObject("Rig " + std::to_string(i));
        rig->AddComponent<eng::VirtualCamera>();
        controller->cameras.emplace_back(rig);
      }
      eng::SceneObject* dome = w.CreateObject("Stars");
      dome->SetPosition(eng::vec3(0, 20, 40));
      auto* sky = dome->AddComponent<game::Sky>();
      stars = dome->AddComponent<eng::StarDome>();
      // Starts fully visible, so the zero read later can only come from play having hidden the
      // stars.
      stars->alpha = 1;
      sky->stars.emplace_back(stars);
      w.FindObjectOfType<game::GameplayLoop>()->showStarsEvent.Subscribe([sky] { sky->ShowStars(); });
    };
  }

  static game::CameraController& cameras() { return *game::CameraController::instance; }

  eng::StarDome* stars = nullptr;
};

}  // namespace

TEST_F(LaunchViewTest, PlayStartsOnTheDrivingViewAndTheLaunchShowsTheStarsFromTheLaunchView) {
  Begin();
  cameras().SetTargetOffset(3);
  Tap(kOffInterface);
  EXPECT_EQ(cameras().currentCamera, 0);
  EXPECT_TRUE(cameras().cameras[0]->activeSelf());
  RunSeconds(5);
  EXPECT_EQ(stars->alpha, 0);

  game::GameplayLoop::instance->RocketLaunch(nullptr);
  EXPECT_EQ(cameras().currentCamera, 1);
  EXPECT_FALSE(cameras().cameras[0]->activeSelf());
  // One second falls inside the two-second fade, hence strictly between 0 and 1. The next 1.1 s
  // bring the total to 2.1 s, past its end, so alpha can be compared with exactly 1.
  RunSeconds(1);
  EXPECT_GT(stars->alpha, 0);
  EXPECT_LT(stars->alpha, 1);
  RunSeconds(1.1);
  EXPECT_EQ(stars->alpha, 1);
  // The scene lacks the mine and inventory (their warnings are theirs); camera and sky are found.
  EXPECT_EQ(log.CountContaining("CameraController"), 0);
  EXPECT_EQ(log.CountContaining("has no sky"), 0);
}

TEST_F(FlowTest, WithoutCameraControllerOrSkyTheLoopWarnsAndGoesOn) {
  Begin();
  Tap(kOffInterface);
  EXPECT_EQ(log.CountContaining("no CameraController in the scene"), 1);
  game::GameplayLoop::instance->RocketLaunch(nullptr);
  EXPECT_EQ(log.CountContaining("has no sky"), 1);
  // The log count accumulates: one warning from the start of play and one from the launch.
  EXPECT_EQ(log.CountContaining("no CameraController in the scene"), 2);
  EXPECT_EQ(game::GameplayLoop::instance->GetGameplayState(), game::GameplayState::Rocket_Launch);
}
