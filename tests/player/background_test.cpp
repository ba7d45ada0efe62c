/*
 * Builds a small scene with a camera, its sky, a camera controller and a Background, then checks
 * which scenery, fog and sky colours are in effect. MakeSetup serves both as input and as expected
 * result: Build fills the settings from it, and ExpectShowing calls it again with the same number.
 * Tests that build more than once call Reset first, so that no objects or render settings carry
 * over from the previous world.
 */
#include "player/background.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render_data.h"
#include "engine/world.h"
#include "player/camera_controller.h"

using namespace eng;
using game::Background;
using game::BackgroundSettings;
using game::BGSetup;
using game::CameraController;

namespace {

constexpr float kDt = 0.02f;

// The number n makes setups tell apart: setup 1 has no fog, a start of 11 and an end of 61, while
// setup 2 has fog from 12 to 62.
BGSetup MakeSetup(int n) {
  BGSetup s;
  const std::string name = "Scenery " + std::to_string(n);
  // The scenery root starts switched off, so the activeSelf check in ExpectShowing passes only if
  // the Background switches it on.
  s.environment = Template(name, [](SceneObject& root) { root.SetActive(false); });
  s.enableFog = n % 2 == 0;
  s.fogColor = vec4(0.1f * static_cast<float>(n), 0.2f, 0.3f, 1);
  s.fogStart = 10.0f + static_cast<float>(n);
  s.fogEnd = 60.0f + static_cast<float>(n);
  s.backgroundColor = vec4(0.1f * static_cast<float>(n), 0.05f, 0.4f, 1);
  return s;
}

class BackgroundTest : public ::testing::Test {
 protected:
  // Builds the scene with `count` backgrounds and runs its first frame.
  void Build(int count, int bgIndex, bool randomize = false) {
    auto settings = std::make_shared<BackgroundSettings>();
    settings->bgIndex = bgIndex;
    settings->randomizeBG = randomize;
    for (int i = 0; i < count; ++i) settings->backgrounds.push_back(MakeSetup(i));
    world().BeginBuild();
    SceneObject* camera = world().CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    sky = camera->AddComponent<SkyGradient>();
    world().CreateObject("Camera Controller")->AddComponent<CameraController>();
    background = world().CreateObject("Background")->AddComponent<Background>();
    background->backgroundSettings = settings;
    world().EndBuild();
    // The checks read state that is set up while this frame runs, so they must come after it.
    world().Frame(kDt);
  }

  // The background shown: its scenery object under the Background, its fog and its sky.
  void ExpectShowing(int n) {
    SCOPED_TRACE(testing::Message() << "background " << n);
    EXPECT_EQ(background->bgIndex, n);
    SceneObject* scenery = background->currentBackgroundReference.get();
    // A fatal failure here leaves this helper alone; the calling test carries on with its next
    // line.
    ASSERT_NE(scenery, nullptr);
    EXPECT_EQ(scenery->name, "Scenery " + std::to_string(n));
    EXPECT_EQ(scenery->parent(), background->gameObject());
    EXPECT_TRUE(scenery->activeSelf());
    EXPECT_EQ(scenery->position(), vec3(0));
    const BGSetup expected = MakeSetup(n);
    const RenderSettings& render = world().renderSettings();
    EXPECT_EQ(render.fog, expected.enableFog);
    EXPECT_EQ(render.fogColor, expected.fogColor);
    EXPECT_FLOAT_EQ(render.fogStart, expected.fogStart);
    EXPECT_FLOAT_EQ(render.fogEnd, expected.fogEnd);
    EXPECT_NEAR(sky->bottom.r, expected.backgroundColor.r, 1e-5f);
    // The sky is made from the one background colour with a middle that is 0.1 lighter, so a blue
    // of 0.4 at the bottom gives 0.5 in the middle.
    EXPECT_NEAR(sky->middle.b, expected.backgroundColor.b + 0.1f, 1e-5f);
  }

  int SceneryCount() const { return background->gameObject()->childCount(); }
  World& world() { return *world_; }
  // Destroys the old world with its objects, so sky and background dangle until the next Build
  // assigns them.
  void Reset() { world_ = std::make_unique<World>(); }

  std::unique_ptr<World> world_ = std::make_unique<World>();
  SkyGradient* sky = nullptr;
  Background* background = nullptr;
};

}  // namespace

TEST_F(BackgroundTest, ShowsTheChosenBackgroundWithItsFogAndSky) {
  Build(3, 1);
  ExpectShowing(1);
  EXPECT_EQ(SceneryCount(), 1);
}

TEST_F(BackgroundTest, StoredIndexOutsideTheListIsClamped) {
  struct Case {
    int stored, used;
  };
  // With three backgrounds the valid indices are 0 to 2: 7 comes down to 2 and -4 comes up to 0,
  // with no wrapping as the L key does.
  for (const Case c : {Case{7, 2}, Case{-4, 0}}) {
    // Capture starts before Build because the warning is logged while the scene starts.
    LogCapture log;
    Reset();
    Build(3, c.stored);
    ExpectShowing(c.used);
    EXPECT_EQ(log.CountContaining("outside the 3 backgrounds"), 1);
  }
}

TEST_F(BackgroundTest, LKeyStepsToTheNextBackgroundAndWraps) {
  Build(3, 1);
  // The L key is a developer key, so these keys are enabled before the press.
  world().input().SetDeveloperKeys(true);
  for (const int next : {2, 0, 1}) {
    world().input().KeyPress("l");
    world().Frame(kDt);
    world().Frame(kDt);  // the old scenery goes at the end of the frame it was removed in
    ExpectShowing(next);
    EXPECT_EQ(SceneryCount(), 1);
  }
}

TEST_F(BackgroundTest, RandomChoiceStaysInTheList) {
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Reset();
    // The choice is made during Build, so the seed has to be set on the new world before it.
    world().random().Seed(seed);
    Build(3, 0, true);
    ASSERT_GE(background->bgIndex, 0);
    ASSERT_LT(background->bgIndex, 3);
    ExpectShowing(background->bgIndex);
    seen.insert(background->bgIndex);
  }
  // The seeds are fixed, so the result repeats from run to run. Forty draws leave ample room for
  // each of the three indices to turn up.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(BackgroundTest, EmptyListWarnsOnceAndLeavesTheSceneAsItIs) {
  LogCapture log;
  // Taken before the build, so a change made at start-up would show as well as one made by the
  // key.
  const RenderSettings before = world().renderSettings();
  Build(0, 0);
  world().input().SetDeveloperKeys(true);
  // Stepping with an empty list would mean a wrap by zero. The key press also checks that the
  // start-up warning is not repeated.
  world().input().KeyPress("l");
  world().RunFrames(3, kDt);
  EXPECT_EQ(log.CountContaining("no backgrounds"), 1);
  EXPECT_EQ(background->currentBackgroundReference.get(), nullptr);
  EXPECT_EQ(world().renderSettings().fogStart, before.fogStart);
  EXPECT_EQ(SceneryCount(), 0);
}
