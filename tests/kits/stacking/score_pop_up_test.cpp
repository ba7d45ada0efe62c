#include <gtest/gtest.h>

#include <cmath>

#include "engine/text.h"
#include "kits/stacking/click_to_score.h"
#include "kits/stacking/score_pop_up.h"
#include "kits/stacking/score_pop_up_position_randomizer.h"
#include "stacking_scene.h"

using namespace game;
using stackingtest::StackingTest;

namespace {

class ScorePopUpTest : public StackingTest {
 protected:
  // A pop-up with its own label, placed by a randomiser with a range of one point.
  eng::SceneObject* PopUp(float time, eng::vec2 at) {
    world.BeginBuild();  // as a template would, so Awake sees the settings
    eng::SceneObject* p = Element("PopUp");
    p->AddComponent<eng::Text>();
    auto* place = p->AddComponent<ScorePopUpPositionRandomizer>();
    place->minX = place->maxX = at.x;
    place->minY = place->maxY = at.y;
    popUp = p->AddComponent<ScorePopUp>();
    popUp->time = time;
    popUp->endOffsetX = 50;
    popUp->endOffsetY = 100;
    world.EndBuild();
    return p;
  }
  eng::vec2 Screen(eng::SceneObject* p) { return p->GetComponent<eng::RectTransform>()->screenPosition(); }
  ScorePopUp* popUp = nullptr;
};

}  // namespace

// It starts where the randomiser put it, moves along its path on real time at the pace that
// reaches the offset in its lifetime, fades after the first quarter, and is gone after it.
TEST_F(ScorePopUpTest, DriftsTowardsItsOffsetOnRealTimeFadesAndGoes) {
  world.SetTimeScale(0);
  eng::Ref<eng::SceneObject> p = PopUp(1, eng::vec2(-20, 10));
  Frame();
  // The canvas centre is (270, 480) on the 540 x 960 screen.
  EXPECT_NEAR(popUp->startPos.x, 250, 1e-3);
  EXPECT_NEAR(popUp->startPos.y, 490, 1e-3);
  EXPECT_NEAR(popUp->pathLength, std::sqrt(50.0f * 50 + 100 * 100), 1e-3);
  RunSeconds(0.2);
  EXPECT_EQ(p->GetComponent<eng::Text>()->color.a, 1) << "no fading in the first quarter";
  RunSeconds(0.28);
  ASSERT_TRUE(p);
  EXPECT_NEAR(Screen(p.get()).x, 275, 0.1);
  EXPECT_NEAR(Screen(p.get()).y, 540, 0.1);
  EXPECT_LT(p->GetComponent<eng::Text>()->color.a, 0.05f);
  RunSeconds(0.6);
  EXPECT_FALSE(p);
}

TEST_F(ScorePopUpTest, ZeroLifetimeGoesInTheNextFrame) {
  Frame();
  eng::Ref<eng::SceneObject> p = PopUp(0, eng::vec2(0));
  Frame();
  EXPECT_FALSE(p);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(ScorePopUpTest, NoPathStandsAtItsStartAndFades) {
  eng::Ref<eng::SceneObject> p = PopUp(1, eng::vec2(10, 10));
  popUp->endOffsetX = popUp->endOffsetY = 0;
  RunSeconds(0.3);
  ASSERT_TRUE(p);
  EXPECT_EQ(Screen(p.get()), eng::vec2(280, 490));
  EXPECT_LT(p->GetComponent<eng::Text>()->color.a, 0.5f);
}

TEST_F(ScorePopUpTest, RandomPlacementStaysInItsRange) {
  for (int i = 0; i < 20; ++i) {
    eng::SceneObject* p = Element("PopUp");
    auto* place = p->AddComponent<ScorePopUpPositionRandomizer>();
    place->minX = -30;
    place->maxX = 30;
    place->minY = 5;
    place->maxY = 6;
  }
  Frame();
  for (const auto& child : canvas->children()) {
    const eng::vec2 at = child->GetComponent<eng::RectTransform>()->anchoredPosition;
    EXPECT_GE(at.x, -30);
    EXPECT_LE(at.x, 30);
    EXPECT_GE(at.y, 5);
    EXPECT_LE(at.y, 6);
  }
}

// Holding the pointer for half a second with a cooldown of 0.1 s gives one pop-up per 0.1 s at
// the pointer; nothing comes while the pointer is up.
TEST_F(ScorePopUpTest, HoldingThePointerSpawnsOnePopUpPerCooldownAtThePointer) {
  eng::SceneObject* area = Element("TapArea");
  auto* click = area->AddComponent<ClickToScore>();
  click->cooldown = 0.1f;
  click->scorePopUp = eng::Template("PopUp", [](eng::SceneObject& root) {
    root.AddComponent<eng::RectTransform>();
    root.AddComponent<eng::Text>();
  });
  Frame();
  RunSeconds(0.3);
  EXPECT_EQ(area->childCount(), 0);
  world.input().PointerDown(eng::vec2(100, 200));
  RunSeconds(0.5);
  world.input().PointerUp();
  RunSeconds(0.3);
  EXPECT_GE(area->childCount(), 5);
  EXPECT_LE(area->childCount(), 6);
  EXPECT_EQ(Screen(area->GetChild(0)), eng::vec2(100, 200));
}

// No cooldown is one pop-up per frame, never a burst within one frame.
TEST_F(ScorePopUpTest, NoCooldownSpawnsOnePopUpPerFrame) {
  eng::SceneObject* area = Element("TapArea");
  auto* click = area->AddComponent<ClickToScore>();
  click->cooldown = 0;
  click->scorePopUp = eng::Template("PopUp", [](eng::SceneObject& root) { root.AddComponent<eng::RectTransform>(); });
  Frame();
  world.input().PointerDown(eng::vec2(100, 200));
  world.RunFrames(10, kDt);
  EXPECT_EQ(area->childCount(), 10);
}
