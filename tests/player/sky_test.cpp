/*
 * Checks how a sky fades its star layers and keeps their dome in front of the camera. The fixture
 * builds a tagged camera and a two-layer dome, then runs one frame so that the sky has found the
 * camera, measured its distance and hidden the stars. From there a test either asks for the stars
 * and steps through the fade, or moves the camera, runs a frame and reads the dome's pose. The
 * fade needs the tween system, which only the fixture adds. The last two tests build their own
 * worlds, one lacking camera and layers, one with a turned parent.
 */
#include "player/sky.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/render_data.h"
#include "engine/tween_system.h"
#include "engine/world.h"

using namespace eng;
using game::Sky;

namespace {

constexpr float kDt = 0.02f;

// A camera 40 units from a dome of two star layers, as set up in the scene (stars shown).
class SkyTest : public ::testing::Test {
 protected:
  // Camera and dome are placed before the build ends because the sky takes its distance from where
  // they stand at the start: z 10 against -30, so 40. Later camera moves do not change that
  // distance.
  void SetUp() override {
    world.AddSystem<TweenSystem>(world);
    world.BeginBuild();
    camera = world.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->SetPosition(vec3(0, 10, -30));
    SceneObject* dome = world.CreateObject("Stars");
    dome->SetPosition(vec3(0, 10, 10));
    sky = dome->AddComponent<Sky>();
    for (int i = 0; i < 2; ++i) {
      auto* layer = world.CreateObject("Layer", dome)->AddComponent<StarDome>();
      layer->alpha = 1;
      sky->stars.emplace_back(layer);
    }
    world.EndBuild();
    world.Frame(kDt);
  }

  float Alpha(int i) const { return sky->stars[i]->alpha; }

  World world;
  SceneObject* camera = nullptr;
  Sky* sky = nullptr;
};

}  // namespace

TEST_F(SkyTest, StarsAreInvisibleInPlayAndFadeInOverTwoSeconds) {
  EXPECT_EQ(sky->camera.get(), camera);
  EXPECT_FLOAT_EQ(sky->distanceFromCamera, 40);
  EXPECT_EQ(sky->defaultStarColor, vec4(1));
  EXPECT_EQ(sky->invisibleStarColor, vec4(1, 1, 1, 0));
  world.RunFrames(500, kDt);  // ten seconds of play
  EXPECT_EQ(Alpha(0), 0);
  EXPECT_EQ(Alpha(1), 0);

  sky->ShowStars();
  // The bounds are wide so that the shape of the fade stays free. Only its length is fixed: 95
  // frames are 1.9 s and still short of 1, while 101 frames are 2.02 s and must have ended.
  world.RunFrames(50, kDt);  // 1 s: part of the way
  for (int i = 0; i < 2; ++i) {
    EXPECT_GT(Alpha(i), 0.1f);
    EXPECT_LT(Alpha(i), 0.95f);
  }
  world.RunFrames(45, kDt);  // 1.9 s: not yet there
  EXPECT_LT(Alpha(0), 1);
  world.RunFrames(6, kDt);  // past 2 s
  EXPECT_EQ(Alpha(0), 1);
  EXPECT_EQ(Alpha(1), 1);
}

TEST_F(SkyTest, DomeStaysUprightInFrontOfTheCameraAtItsOwnHeight) {
  struct Case {
    vec3 cameraPosition;
    vec3 euler;  // pitch, yaw, roll of the camera
  };
  const Case cases[] = {
      {vec3(0, 10, -30), vec3(0, 0, 0)},
      {vec3(5, 30, 2), vec3(40, 90, 0)},     // looking down at an angle
      {vec3(-8, 3, 4), vec3(-20, 225, 10)},  // looking up, rolled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera euler " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    camera->SetPosition(c.cameraPosition);
    camera->SetEulerAngles(c.euler);
    world.Frame(kDt);
    SceneObject* dome = sky->gameObject();
    const vec3 f = camera->forward();
    // The 40 units run along the camera's full forward, so pitch brings the dome closer
    // horizontally. In the second case x is 5 + 40 cos 40°, about 35.6. The height along that line
    // would be about 4.3, but the dome stays at 10.
    const vec3 expected = c.cameraPosition + f * 40.0f;
    EXPECT_NEAR(dome->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(dome->position().z, expected.z, 1e-3f);
    EXPECT_NEAR(dome->position().y, 10, 1e-4f);
    EXPECT_NEAR(dome->up().y, 1, 1e-5f) << "no tilt";
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    // Headings can differ by a whole turn and still agree, such as 225 and -135, so the difference
    // is folded into -180..180 first.
    EXPECT_NEAR(std::remainder(dome->eulerAngles().y - yaw, 360.0f), 0, 1e-2f);
    EXPECT_NEAR(std::remainder(sky->stars[0]->yawDegrees - yaw, 360.0f), 0, 1e-2f);
  }
}

TEST(SkySetupTest, WithoutCameraOrStarsItWarnsOnceAndStaysPut) {
  LogCapture log;
  World world;
  world.BeginBuild();
  Sky* sky = world.CreateObject("Stars")->AddComponent<Sky>();
  sky->gameObject()->SetPosition(vec3(1, 2, 3));
  world.EndBuild();
  world.RunFrames(10, kDt);
  sky->ShowStars();
  world.RunFrames(10, kDt);
  EXPECT_EQ(log.CountContaining("no camera tagged \"MainCamera\""), 1);
  EXPECT_EQ(log.CountContaining("no stars"), 1);
  // This is an exact total, so a new warning anywhere in this setup fails the test even if the two
  // above still match.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);  // and the missing tween service
  EXPECT_EQ(sky->gameObject()->position(), vec3(1, 2, 3));
}

// The parent's yaw of 90 would show up in the result if the sky set its heading locally. The dome
// and the layer's yawDegrees both have to follow the camera's yaw in the world, and the camera's
// pitch of 25 must not tilt the dome.
TEST(SkyParentTest, DomeUnderATurnedParentStillFacesAlongTheCamera) {
  World world;
  world.BeginBuild();
  SceneObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  SceneObject* holder = world.CreateObject("Environment");
  holder->SetEulerAngles(vec3(0, 90, 0));
  SceneObject* dome = world.CreateObject("Stars", holder);
  dome->SetPosition(vec3(0, 10, 40));
  Sky* sky = dome->AddComponent<Sky>();
  auto* layer = world.CreateObject("Layer", dome)->AddComponent<StarDome>();
  layer->alpha = 1;
  sky->stars.emplace_back(layer);
  world.EndBuild();
  for (const float yaw : {0.0f, 30.0f, 200.0f}) {
    SCOPED_TRACE(testing::Message() << "camera yaw " << yaw);
    camera->SetEulerAngles(vec3(25, yaw, 0));
    world.Frame(kDt);
    const vec3 f = dome->forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(std::remainder(glm::degrees(std::atan2(f.x, f.z)) - yaw, 360.0f), 0, 1e-2f);
    EXPECT_NEAR(std::remainder(layer->yawDegrees - yaw, 360.0f), 0, 1e-2f);
  }
}
