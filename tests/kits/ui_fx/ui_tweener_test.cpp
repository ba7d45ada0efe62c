/*
 * Plays the tweeners for scale, position, rotation, colour and fill on an element and checks the
 * values they start from, pass through and end on. Play applies a tweener's start keyframe at
 * once, then a tween in the TweenSystem works through the keyframe list while keyframeIndex
 * follows it. The started flag makes a tweener play a single time, even when others on the object
 * or in triggerOnPlay call it again. Many tests read activeCount to see whether a tween is still
 * running or has ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "kits/ui_fx/ui_tween_color.h"
#include "kits/ui_fx/ui_tween_fill_amount.h"
#include "kits/ui_fx/ui_tween_position.h"
#include "kits/ui_fx/ui_tween_rotation.h"
#include "kits/ui_fx/ui_tween_scale.h"

using namespace eng;
using game::UITweenColor;
using game::UITweenerScaleKeyframe;
using game::UITweenFillAmount;
using game::UITweenPosition;
using game::UITweenRotation;
using game::UITweenScale;

namespace {

constexpr float kDt = 1.0f / 50;

// An interface element with an image, built inactive so a test switches it on when it is ready.
class UITweenerTest : public ::testing::Test {
 protected:
  // The tweeners need this system in the world before they play; the pointer is kept to count
  // running tweens.
  UITweenerTest() { tweens = &world.AddSystem<TweenSystem>(world); }

  SceneObject* Element(const char* name = "Element") {
    world.BeginBuild();
    SceneObject* o = world.CreateObject(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<Image>();
    // Left inactive so that tweeners can be added and filled in first; switching the object on is
    // then what starts those with playOnStart.
    o->SetActive(false);
    world.EndBuild();
    return o;
  }

  // Makes a keyframe with the same scale on the three axes; loop and delay are off unless asked
  // for.
  static UITweenerScaleKeyframe ScaleKey(float to, float duration, bool loop = false, float delay = 0) {
    UITweenerScaleKeyframe k;
    k.targetScale = vec3(to);
    k.duration = duration;
    k.loop = loop;
    k.delay = delay;
    return k;
  }

  World world;
  TweenSystem* tweens = nullptr;
};

}  // namespace

TEST_F(UITweenerTest, EnablingAnObjectPlaysEveryTweenerOnItOnceWhenOneHasPlayOnStart) {
  SceneObject* o = Element();
  auto* scale = o->AddComponent<UITweenScale>();
  scale->playOnStart = true;
  scale->startKeyframe = ScaleKey(0, 0);
  scale->keyframes = {ScaleKey(2, 0.2f)};
  auto* fill = o->AddComponent<UITweenFillAmount>();  // enabled after the scale tweener
  fill->startKeyframe.targetFillAmount = 0;
  fill->keyframes.push_back({});
  fill->keyframes[0].targetFillAmount = 0.5f;
  fill->keyframes[0].duration = 0.2f;
  o->SetActive(true);
  EXPECT_TRUE(scale->started);
  // The fill tweener was not given playOnStart; the scale tweener's start plays it as well.
  EXPECT_TRUE(fill->started);
  // The start keyframes show before a frame has run, so the element does not flash up at full
  // size.
  EXPECT_EQ(o->localScale(), vec3(0));
  EXPECT_FLOAT_EQ(o->GetComponent<Image>()->fillAmount, 0);
  EXPECT_EQ(tweens->activeCount(), 2u);
  // 0.3 s, past the 0.2 s that both keyframes last.
  world.RunFrames(15, kDt);
  EXPECT_EQ(o->localScale(), vec3(2));
  EXPECT_FLOAT_EQ(o->GetComponent<Image>()->fillAmount, 0.5f);

  // Switching off and on again, or another Play, replays nothing.
  o->SetActive(false);
  o->SetActive(true);
  scale->Play();
  world.Frame(kDt);
  // A replay would have put the scale back to the start value of 0.
  EXPECT_EQ(o->localScale(), vec3(2));
  EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(UITweenerTest, TweenersThatStartEachOtherEachPlayOnce) {
  SceneObject* a = Element("A");
  SceneObject* b = Element("B");
  auto* ta = a->AddComponent<UITweenScale>();
  auto* tb = b->AddComponent<UITweenScale>();
  ta->keyframes = {ScaleKey(2, 0.1f)};
  tb->keyframes = {ScaleKey(3, 0.1f)};
  // Each names the other, so a Play that took no notice of started would call round in a circle
  // without end.
  ta->triggerOnPlay = {tb};
  tb->triggerOnPlay = {ta};
  a->SetActive(true);
  b->SetActive(true);
  ta->Play();
  EXPECT_TRUE(ta->started);
  EXPECT_TRUE(tb->started);
  EXPECT_EQ(tweens->activeCount(), 2u);
  world.RunFrames(10, kDt);
  EXPECT_EQ(a->localScale(), vec3(2));
  EXPECT_EQ(b->localScale(), vec3(3));
}

// [k0, k1] with the loop flag on one of them: on the last keyframe it cycles for ever, on the
// first it ends after k1.
TEST_F(UITweenerTest, OnlyTheLastKeyframesLoopFlagStartsTheListAgain) {
  struct Case {
    bool loopFirst, loopLast, cycles;
  } cases[] = {{false, true, true}, {true, false, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop on k0 " << c.loopFirst << ", on k1 " << c.loopLast);
    SceneObject* o = Element();
    auto* t = o->AddComponent<UITweenScale>();
    t->startKeyframe = ScaleKey(1, 0);
    t->keyframes = {ScaleKey(2, 0.1f, c.loopFirst), ScaleKey(3, 0.1f, c.loopLast)};
    o->SetActive(true);
    t->Play();
    std::vector<int> order;
    for (int frame = 0; frame < 60; ++frame) {
      // Records the index before the frame, and only when it differs from the last one, so the
      // list holds the keyframes in playing order however many frames each took.
      if (order.empty() || order.back() != t->keyframeIndex) order.push_back(t->keyframeIndex);
      world.Frame(kDt);
    }
    if (c.cycles) {
      // Each keyframe lasts 0.1 s or 5 frames, so 60 frames hold about 12 of them; asking for 8
      // leaves slack for the changeovers.
      ASSERT_GE(order.size(), 8u);
      for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i % 2));
      EXPECT_EQ(tweens->activeCount(), 1u);
    } else {
      EXPECT_EQ(order, (std::vector<int>{0, 1}));
      EXPECT_EQ(o->localScale(), vec3(3));
      EXPECT_EQ(tweens->activeCount(), 0u);
    }
    world.Destroy(o);
    // The cycling tween must be gone before the next pass, which counts active tweens in the same
    // world.
    world.Frame(kDt);
  }
}

// A loop of keyframes of no length and no delay goes on one keyframe per frame: each frame
// returns, and nothing spins within one.
TEST_F(UITweenerTest, ALoopOfZeroLengthKeyframesAdvancesOneKeyframePerFrame) {
  SceneObject* o = Element();
  auto* t = o->AddComponent<UITweenScale>();
  t->keyframes = {ScaleKey(2, 0), ScaleKey(3, 0), ScaleKey(4, 0, true)};
  o->SetActive(true);
  t->Play();
  EXPECT_EQ(t->keyframeIndex, 0);
  for (int frame = 1; frame <= 9; ++frame) {
    world.Frame(kDt);
    // The index names the keyframe now waiting while the scale is that of the one just ended:
    // after frame 3 the index is back at 0 and the scale is 4, after frame 4 they are 1 and 2.
    EXPECT_EQ(t->keyframeIndex, frame % 3) << "frame " << frame;
    EXPECT_EQ(o->localScale(), vec3(2 + (frame - 1) % 3)) << "frame " << frame;
  }
}

TEST_F(UITweenerTest, AnEmptyKeyframeListOrAStartPastItsEndPlaysNothing) {
  // Start 0 goes with an empty list, and start 5 with a list of one keyframe, so in both passes
  // there is no keyframe to begin with.
  for (int start : {0, 5}) {
    LogCapture capture;
    SceneObject* o = Element();
    auto* t = o->AddComponent<UITweenScale>();
    t->startKeyframe = ScaleKey(0.5f, 0);
    if (start > 0) t->keyframes = {ScaleKey(2, 0.1f)};
    t->keyframeIndex = start;
    o->SetActive(true);
    t->Play();
    world.RunFrames(10, kDt);
    // It counts as played although no keyframe ran, so a further Play does not try again.
    EXPECT_TRUE(t->started);
    EXPECT_EQ(o->localScale(), vec3(0.5f)) << "the start state is applied, then nothing moves";
    EXPECT_EQ(tweens->activeCount(), 0u);
    EXPECT_TRUE(capture.Contains("plays nothing"));
  }
}

TEST_F(UITweenerTest, EachMemberAppliesItsStartStateAndEndsOnItsTarget) {
  SceneObject* o = Element();
  auto* rect = o->GetComponent<RectTransform>();
  auto* image = o->GetComponent<Image>();
  auto* scale = o->AddComponent<UITweenScale>();
  scale->startKeyframe.targetScale = vec3(0.2f);
  scale->keyframes = {ScaleKey(1.5f, 0.2f)};
  auto* position = o->AddComponent<UITweenPosition>();
  position->startKeyframe.targetPosition = {0, -300};
  position->keyframes.push_back({});
  position->keyframes[0].targetPosition = {10, 20};
  position->keyframes[0].duration = 0.2f;
  auto* rotation = o->AddComponent<UITweenRotation>();
  rotation->startKeyframe.targetRotation = {0, 0, 350};
  rotation->keyframes.push_back({});
  // From 350 to 10 degrees is 20 degrees through 0, or 340 the other way round.
  rotation->keyframes[0].targetRotation = {0, 0, 10};
  rotation->keyframes[0].duration = 0.2f;
  auto* color = o->AddComponent<UITweenColor>();  // no element given: it takes the image
  color->startKeyframe.targetColor = {1, 1, 1, 0};
  color->keyframes.push_back({});
  color->keyframes[0].targetColor = {1, 0, 0, 1};
  color->keyframes[0].duration = 0.2f;
  auto* fill = o->AddComponent<UITweenFillAmount>();
  fill->startKeyframe.targetFillAmount = 1;
  fill->keyframes.push_back({});
  fill->keyframes[0].targetFillAmount = 0.25f;
  fill->keyframes[0].duration = 0.2f;
  o->SetActive(true);
  // The missing element is found on enabling, before the first Play needs it.
  EXPECT_EQ(color->toAnimate.get(), image);

  // Playing one tweener starts the other four on the same object, so the checks below cover all
  // five.
  scale->Play();
  EXPECT_EQ(o->localScale(), vec3(0.2f));
  EXPECT_EQ(rect->anchoredPosition, vec2(0, -300));
  // Measures the rotation left over between the actual and the wanted one, as the same turn can be
  // written with different Euler angles.
  EXPECT_NEAR(glm::angle(o->localRotation() * glm::inverse(FromEuler({0, 0, 350}))), 0, 1e-4f);
  EXPECT_EQ(image->color, vec4(1, 1, 1, 0));
  EXPECT_FLOAT_EQ(image->fillAmount, 1);

  // Halfway the rotation has gone the short way, through 0 degrees, not back round through 180.
  world.RunFrames(6, kDt);
  // The short way stays within 10 degrees of 0 throughout; the long way would be far outside the
  // limit at this point.
  EXPECT_LT(glm::angle(o->localRotation()), glm::radians(20.0f));
  world.RunFrames(10, kDt);
  EXPECT_EQ(o->localScale(), vec3(1.5f));
  EXPECT_EQ(rect->anchoredPosition, vec2(10, 20));
  EXPECT_NEAR(glm::angle(o->localRotation() * glm::inverse(FromEuler({0, 0, 10}))), 0, 1e-4f);
  EXPECT_EQ(image->color, vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

TEST_F(UITweenerTest, APositionKeyframeLandsWithinItsRandomBoundsDrawnAnewEachPlay) {
  SceneObject* o = Element();
  auto* rect = o->GetComponent<RectTransform>();
  auto* t = o->AddComponent<UITweenPosition>();
  t->keyframes.resize(2);
  // Both keyframes get the same target and bounds, so their ends differ only by what was drawn.
  for (auto& k : t->keyframes) {
    k.targetPosition = {100, 50};
    k.randomizePositionX = 20;
    k.randomizePositionY = 5;
    k.duration = 0.04f;
  }
  t->keyframes[1].loop = true;
  o->SetActive(true);
  t->Play();
  std::vector<vec2> ends;
  for (int i = 0; i < 40; ++i) {
    const int before = t->keyframeIndex;
    world.Frame(kDt);
    // A change of index marks the end of a keyframe, and the position in that frame is where it
    // landed.
    if (t->keyframeIndex != before) ends.push_back(rect->anchoredPosition);
  }
  // A keyframe takes 2 frames, so 40 frames give up to about 20 ends.
  ASSERT_GE(ends.size(), 10u);
  for (vec2 p : ends) {
    // The random amount goes either way from the target: x from 80 to 120 and y from 45 to 55.
    EXPECT_LE(std::abs(p.x - 100), 20.0f);
    EXPECT_LE(std::abs(p.y - 50), 5.0f);
  }
  EXPECT_NE(ends[0], ends[1]);
}

TEST_F(UITweenerTest, AnUnscaledKeyframeRunsWhileTheGameIsFrozenAGameTimeOneWaits) {
  for (bool unscaled : {true, false}) {
    SceneObject* o = Element();
    auto* t = o->AddComponent<UITweenScale>();
    t->keyframes = {ScaleKey(2, 0.1f)};
    // The choice of clock belongs to the keyframe, not to the tweener as a whole.
    t->keyframes[0].useUnscaledTime = unscaled;
    o->SetActive(true);
    world.SetTimeScale(0);
    t->Play();
    // 0.2 s of real time, twice the keyframe's length, but no game time at all.
    world.RunFrames(10, kDt);
    EXPECT_EQ(o->localScale(), unscaled ? vec3(2) : vec3(1)) << (unscaled ? "real time" : "game time");
    // The world is shared by both passes, so time runs again before the next one.
    world.SetTimeScale(1);
    world.Destroy(o);
    world.Frame(kDt);
  }
}

TEST_F(UITweenerTest, TheTotalDurationSumsEveryKeyframesDelayAndDuration) {
  SceneObject* o = Element();
  auto* t = o->AddComponent<UITweenScale>();
  t->keyframes = {ScaleKey(1, 1, false, 0.5f), ScaleKey(1, 2)};
  // Delays count as well: (0.5 + 1) + (0 + 2) = 3.5. The total is worked out by this call and
  // stored in the field.
  t->DisplayAnimationDuration();
  EXPECT_FLOAT_EQ(t->totalAnimationDuration, 3.5f);
}
