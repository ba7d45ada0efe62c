/*
 * Steps interface effects at 50 frames a second and compares positions, scales and angles with
 * what speed and time predict. Element builds its object between BeginBuild and EndBuild, so an
 * effect wakes with its settings in place and takes the element's laid-out position as its
 * default. The cases cover walks through target lists, slide-ins, scattering coins, scaling and
 * rotation, including a frozen game, empty lists and useless speeds. The last two tests check how
 * a canvas finds its camera and how confetti registers itself as a shared instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render_data.h"
#include "engine/world.h"
#include "kits/ui_fx/setup_canvas.h"
#include "kits/ui_fx/ui_confetti.h"
#include "kits/ui_fx/ui_fade_in_motion.h"
#include "kits/ui_fx/ui_pop_and_move_to_pos.h"
#include "kits/ui_fx/ui_position_animation.h"
#include "kits/ui_fx/ui_rotate.h"
#include "kits/ui_fx/ui_scaling_animation.h"

using namespace eng;
using game::PositionTarget;
using game::UIPositionAnimation;

namespace {

// One frame is 0.02 s, so a speed of 100 units per second moves 2 units per frame.
constexpr float kDt = 1.0f / 50;

class UIMotionTest : public ::testing::Test {
 protected:
  // An element at `at`, built inactive; `add` puts its components on before it first wakes.
  template <class Add>
  SceneObject* Element(vec2 at, Add add, SceneObject* parent = nullptr) {
    world.BeginBuild();
    SceneObject* o = world.CreateObject("Element", parent);
    o->AddComponent<RectTransform>()->anchoredPosition = at;
    // The callback runs before EndBuild; values it sets are there when the component first wakes,
    // which matters for effects that move the element on enabling.
    add(*o);
    world.EndBuild();
    return o;
  }
  vec2 At(const SceneObject* o) const { return o->GetComponent<RectTransform>()->anchoredPosition; }

  World world;
};

}  // namespace

// Three targets at 100, 200 and 50 units per second, 100 units apart: each is reached in turn
// after its own time, and the walk ends on the last one.
TEST_F(UIMotionTest, APositionWalkReachesEachTargetInTurnAtItsSpeedAndStops) {
  UIPositionAnimation* walk = nullptr;
  SceneObject* o = Element({0, 0}, [&](SceneObject& e) {
    walk = e.AddComponent<UIPositionAnimation>();
    walk->targetPosList = {{{100, 0}, 100}, {{100, 100}, 200}, {{0, 100}, 50}};
    walk->startDeley = 0.2f;
  });
  // Steps the world itself and returns the number of frames taken, so each call carries on where
  // the last one stopped. A goal not reached in time gives -1, which fails the checks below.
  auto frameOfArrival = [&](vec2 goal, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      world.Frame(kDt);
      if (glm::length(At(o) - goal) < 1e-4f) return frame;
    }
    return -1;
  };
  // 9 frames are 0.18 s, just inside the 0.2 s delay.
  world.RunFrames(9, kDt);
  EXPECT_EQ(At(o), vec2(0, 0)) << "nothing moves during the start delay";
  // The first target: 10 frames of delay in all, then 1 s at 100 per second.
  EXPECT_NEAR(frameOfArrival({100, 0}, 100), 51, 2);
  // 100 units at 200 per second take 25 frames, and at 50 per second 100 frames; the margin of 2
  // leaves room for the frame in which the walk changes target.
  EXPECT_NEAR(frameOfArrival({100, 100}, 100), 26, 2);
  EXPECT_NEAR(frameOfArrival({0, 100}, 200), 101, 2);
  world.RunFrames(20, kDt);
  EXPECT_EQ(At(o), vec2(0, 100));
  EXPECT_TRUE(walk->finished());

  // Switched on again it starts over from its default place after the delay.
  o->SetActive(false);
  o->SetActive(true);
  world.RunFrames(5, kDt);
  EXPECT_EQ(At(o), vec2(0, 100)) << "still in the start delay";
  // 12 frames since switching on are 0.24 s, about two past the delay. At 2 units a frame the
  // element is some 4 units from its default place, so it has jumped back from (0, 100).
  world.RunFrames(7, kDt);
  EXPECT_LT(glm::length(At(o)), 5.0f);
  EXPECT_EQ(walk->targetPosIndex, 0);
}

TEST_F(UIMotionTest, WithTheGameFrozenEveryEffectStillMoves) {
  // Game time stands still from here on, so movement below can come only from unscaled time.
  world.SetTimeScale(0);
  SceneObject* walker = Element({0, 0}, [](SceneObject& e) {
    e.AddComponent<UIPositionAnimation>()->targetPosList = {{{50, 0}, 100}};
  });
  SceneObject* grower = Element({0, 0}, [](SceneObject& e) {
    e.AddComponent<game::UIScalingAnimation>()->targetScaleList = {{vec3(2), 4}};
  });
  SceneObject* slider = Element({0, 0}, [](SceneObject& e) {
    auto* slide = e.AddComponent<game::UIFadeInMotion>();
    slide->startOffset = {0, -200};
    slide->motionSpeed = 800;
  });
  SceneObject* spinner = Element({0, 0}, [](SceneObject& e) { e.AddComponent<game::UIRotate>()->zRotationSpeed = 90; });
  // One real second: the walk needs 0.5 s, the slide 200 / 800 = 0.25 s, and the spinner turns 90
  // degrees.
  world.RunFrames(50, kDt);
  EXPECT_EQ(At(walker), vec2(50, 0));
  EXPECT_EQ(grower->localScale(), vec3(2));
  EXPECT_EQ(At(slider), vec2(0, 0));
  EXPECT_NEAR(spinner->localEulerAngles().z, 90, 0.5f);
}

TEST_F(UIMotionTest, EmptyListsLeaveTheElementAtItsDefaultAndEndAtOnce) {
  UIPositionAnimation* walk = nullptr;
  game::UIScalingAnimation* grow = nullptr;
  SceneObject* o = Element({30, 40}, [&](SceneObject& e) {
    e.SetLocalScale(vec3(1.5f));
    walk = e.AddComponent<UIPositionAnimation>();
    grow = e.AddComponent<game::UIScalingAnimation>();
  });
  world.RunFrames(5, kDt);
  EXPECT_EQ(At(o), vec2(30, 40));
  EXPECT_EQ(o->localScale(), vec3(1.5f));
  EXPECT_TRUE(walk->finished());
  EXPECT_TRUE(grow->finished());
  // A finished effect also stops asking for updates, so it costs nothing per frame.
  EXPECT_FALSE(walk->receivesUpdate());
  EXPECT_FALSE(grow->receivesUpdate());
}

// Speeds of 0 or below stand still rather than run away or divide by nothing.
TEST_F(UIMotionTest, AZeroOrNegativeSpeedStandsStill) {
  for (float speed : {0.0f, -50.0f}) {
    SceneObject* walker = Element({0, 0}, [&](SceneObject& e) {
      e.AddComponent<UIPositionAnimation>()->targetPosList = {{{50, 0}, speed}};
    });
    SceneObject* slider = Element({10, 10}, [&](SceneObject& e) {
      auto* slide = e.AddComponent<game::UIFadeInMotion>();
      slide->startOffset = {0, -200};
      slide->motionSpeed = speed;
    });
    world.RunFrames(20, kDt);
    EXPECT_EQ(At(walker), vec2(0, 0)) << speed;
    // The slider has taken its start offset, (10, 10) + (0, -200), and stays there because it has
    // no speed to return with.
    EXPECT_EQ(At(slider), vec2(10, -190)) << speed;
  }
}

TEST_F(UIMotionTest, ASlideInStartsAtItsOffsetAndComesToRestOnItsPlaceEachTimeItIsEnabled) {
  SceneObject* o = Element({20, 100}, [](SceneObject& e) {
    auto* slide = e.AddComponent<game::UIFadeInMotion>();
    slide->startOffset = {0, -300};
    slide->motionSpeed = 1000;
  });
  // The offset is applied on enabling, before a frame has run.
  EXPECT_EQ(At(o), vec2(20, -200));
  world.Frame(kDt);
  // One frame covers 1000 x 0.02 = 20 units, from -200 to -180.
  EXPECT_NEAR(At(o).y, -180, 1e-3f);
  // The remaining 280 units take 14 frames; the spare ones show that the slide stops on its place
  // and does not overshoot.
  world.RunFrames(20, kDt);
  EXPECT_EQ(At(o), vec2(20, 100));
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(At(o), vec2(20, -200));
}

TEST_F(UIMotionTest, FiveCoinsScatterInsideTheBoundsAndEachFliesFromItsOwnPoint) {
  // A fixed seed makes the scatter the same on each run.
  world.effectsRandom().Seed(3);
  world.BeginBuild();
  SceneObject* group = world.CreateObject("Coins");
  group->AddComponent<RectTransform>();
  auto* pop = group->AddComponent<game::UIPopAndMoveToPos>();
  pop->minX = -100, pop->maxX = 100, pop->minY = -40, pop->maxY = 60;
  // The coins are added within the same build as the group, so they are there when the group looks
  // for them.
  for (int i = 0; i < 5; ++i) {
    SceneObject* coin = world.CreateObject("Coin", group);
    coin->AddComponent<RectTransform>();
    auto* flight = coin->AddComponent<UIPositionAnimation>();
    flight->targetPosList = {{{200, 400}, 100}};
    flight->startDeley = 0.1f;
  }
  world.EndBuild();
  // After one frame the coins are scattered but still in their 0.1 s start delay, so the positions
  // read below are the scatter points themselves.
  world.Frame(kDt);
  ASSERT_EQ(pop->coins.size(), 5u);
  std::vector<vec2> scattered;
  for (const auto& coin : pop->coins) {
    const vec2 p = coin->anchoredPosition;
    EXPECT_GE(p.x, -100);
    EXPECT_LE(p.x, 100);
    EXPECT_GE(p.y, -40);
    EXPECT_LE(p.y, 60);
    // The flight must start from the scattered point; with the laid-out place as its default, a
    // coin would jump back before flying.
    EXPECT_EQ(coin->gameObject()->GetComponent<UIPositionAnimation>()->defaultPos, p);
    scattered.push_back(p);
  }
  EXPECT_NE(scattered[0], scattered[1]);
  // 11 frames in all, of which about 6 are flight: some 12 units at 2 per frame.
  world.RunFrames(10, kDt);
  for (std::size_t i = 0; i < 5; ++i) {
    const vec2 now = pop->coins[i]->anchoredPosition;
    // On the straight line from its own point to the target, some way along.
    const vec2 way = vec2(200, 400) - scattered[i];
    const vec2 gone = now - scattered[i];
    EXPECT_GT(glm::length(gone), 5.0f);
    // The cross product of two parallel vectors is 0. Dividing out the lengths, the limit allows a
    // sine of 0.01 between the path and the line to the target.
    EXPECT_NEAR(way.x * gone.y - way.y * gone.x, 0, 1e-2f * glm::length(way) * glm::length(gone));
  }
}

TEST_F(UIMotionTest, AWalksLastTargetCanBeAnotherElementsPlace) {
  UIPositionAnimation* walk = nullptr;
  Element({0, 0}, [&](SceneObject& e) {
    walk = e.AddComponent<UIPositionAnimation>();
    walk->targetPosList = {{{10, 0}, 100}, {{0, 0}, 100}};
  });
  SceneObject* goal = Element({-70, 210}, [](SceneObject&) {});
  // Only the last entry takes the other element's place; earlier stops of the walk keep theirs.
  walk->SetPositionTarget(goal->GetComponent<RectTransform>());
  EXPECT_EQ(walk->targetPosList[1].targetPos, vec2(-70, 210));
  EXPECT_EQ(walk->targetPosList[0].targetPos, vec2(10, 0));
}

TEST_F(UIMotionTest, TheCanvasIsDrawnThroughTheTaggedCameraOrStaysAsItWas) {
  for (bool withCamera : {true, false}) {
    LogCapture capture;
    // Each pass has its own world and log, so neither a camera nor a message from the first pass
    // can reach the second.
    World w;
    w.BeginBuild();
    SceneObject* cam = w.CreateObject("UI Camera");
    // The camera exists in both passes and only the tag differs, so the canvas must look for the
    // tag and not accept just any camera.
    if (withCamera) cam->tag = "UI Cam";
    auto* camera = cam->AddComponent<Camera>();
    SceneObject* root = w.CreateObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<game::SetupCanvas>()->canvas = canvas;
    w.EndBuild();
    w.Frame(kDt);
    EXPECT_EQ(canvas->renderMode, withCamera ? RenderMode::ScreenSpaceCamera : RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->worldCamera.get(), withCamera ? camera : nullptr);
    EXPECT_EQ(capture.Contains("no camera tagged 'UI Cam'"), !withCamera);
  }
}

TEST_F(UIMotionTest, TheConfettiPlaysEveryParticleSystemAndIsTheGamesWinConfetti) {
  world.BeginBuild();
  SceneObject* o = world.CreateObject("Confetti");
  auto* confetti = o->AddComponent<game::UIConfetti>();
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 3; ++i) systems.push_back(world.CreateObject("Burst", o)->AddComponent<ParticleSystem>());
  confetti->confettiParticles.assign(systems.begin(), systems.end());
  confetti->confettiParticles.emplace_back(nullptr);  // a system gone from the scene is passed over
  world.EndBuild();
  EXPECT_EQ(game::UIConfetti::instance, confetti);
  // The same object is reachable through the general WinConfetti pointer, which lets game code
  // play it without knowing the interface version.
  ASSERT_EQ(game::WinConfetti::instance, confetti);
  game::WinConfetti::instance->PlayConfetti();
  for (auto* s : systems) EXPECT_EQ(s->playCount(), 1);
  world.Destroy(o);
  // Both shared pointers must be cleared when the object goes, or later callers would reach a
  // destroyed component.
  world.Frame(kDt);
  EXPECT_EQ(game::WinConfetti::instance, nullptr);
  EXPECT_EQ(game::UIConfetti::instance, nullptr);
}
