/*
 * Exercises UIManager in a running scene: resource counters, shop panels, the score pop-up, the
 * menu toggle and the win reward. AddCounters() fills the manager's references while the scene is
 * built, and tests that need them set it as scene.extra before Begin().
 */
#include <gtest/gtest.h>

#include "flow_scene.h"

using namespace game;
using flowtest::FlowTest;

namespace {

// Two coal counters and one iron counter, and two shop panels.
void AddCounters(eng::World& world) {
  // Managers and Canvas have to exist before this runs, as it fills the manager's component and
  // hangs the new objects under the canvas.
  auto* ui = world.Find("Managers")->GetComponent<UIManager>();
  eng::SceneObject* canvas = world.Find("Canvas");
  // The order fixes the indices used in the tests: 0 and 1 are coal, 2 is iron.
  for (ResourceType type : {ResourceType::Coal, ResourceType::Coal, ResourceType::Iron}) {
    eng::SceneObject* counter = world.CreateObject(ResourceTypeName(type), canvas);
    ui->resources.push_back({type, counter, world.CreateObject("Amount", counter)->AddComponent<eng::Text>()});
  }
  ui->crystalsUI = world.CreateObject("Crystals", canvas);
  ui->shopUI = {world.CreateObject("ResourceShopPanel", canvas), world.CreateObject("UpgradeShopPanel", canvas)};
  ui->scorePopUpTemplate = eng::Template("ScorePopUp", [](eng::SceneObject& root) { root.AddComponent<eng::Text>(); });
}

}  // namespace

TEST_F(FlowTest, CountersChangeEveryRecordOfTheirTypeOnly) {
  scene.extra = AddCounters;
  Begin();
  UIManager& ui = *UIManager::instance;
  ui.SetResourceAmount(ResourceType::Coal, 12);
  ui.EnableResourceUI(ResourceType::Iron, false);
  ui.SetResourceAmount(ResourceType::Battery, 5);  // no record has this type
  EXPECT_EQ(ui.resources[0].resourceAmount->text, "12");
  EXPECT_EQ(ui.resources[1].resourceAmount->text, "12");
  EXPECT_EQ(ui.resources[2].resourceAmount->text, "");
  EXPECT_TRUE(ui.resources[0].uiReference->activeSelf());
  EXPECT_FALSE(ui.resources[2].uiReference->activeSelf());
  ui.EnabledCrystalsUI(false);
  EXPECT_FALSE(ui.crystalsUI->activeSelf());
}

TEST_F(FlowTest, ShopPanelsAreBoundsChecked) {
  scene.extra = AddCounters;
  Begin();
  UIManager& ui = *UIManager::instance;
  ui.ToggleShopUI(1, false);
  EXPECT_FALSE(ui.GetShopUI(1)->activeSelf());
  // Drops earlier messages, so the count of two is one warning for index 2 and one for -1, on
  // either side of the valid 0 and 1.
  log.Clear();
  ui.ToggleShopUI(2, true);
  EXPECT_EQ(ui.GetShopUI(-1), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
}

TEST_F(FlowTest, AScorePopUpLivesTwoSeconds) {
  scene.extra = AddCounters;
  Begin();
  UIManager::instance->Score();
  eng::Ref<eng::SceneObject> popUp(world.Find("ScorePopUp"));
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->position(), eng::vec3(0));
  // 1.9 s and then 2.1 s in total lie on either side of the two seconds, leaving room for the
  // frame step.
  RunSeconds(1.9);
  EXPECT_TRUE(popUp);
  RunSeconds(0.2);
  EXPECT_FALSE(popUp);
}

TEST_F(FlowTest, ToggleMenuFlipsTheMenuAndTheWinRewardIsShown) {
  Begin();
  UIManager& ui = *UIManager::instance;
  // Any active object would do here; the toggle flips its current state, off and then on again.
  eng::SceneObject* menu = world.Find("Joystick");
  ui.ToggleMenu(menu);
  EXPECT_FALSE(menu->activeSelf());
  ui.ToggleMenu(menu);
  EXPECT_TRUE(menu->activeSelf());
  ui.SetWinReward("+250");
  EXPECT_EQ(ui.winRewardText->text, "+250");
}
