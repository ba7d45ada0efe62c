/*
 * Checks a level select screen that reads the reached level from the store, sets up its buttons,
 * loads the tapped level and scrolls by dragging. The constructor only hands the flow scene a
 * builder for the extra objects. Each test then fills the store, calls Begin and opens the panel,
 * in that order, because the screen takes its state from the store when it opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/flow_scene.h"
#include "kits/stacking/level_select_screen.h"

using namespace game;
using flowtest::FlowTest;

namespace {

// The flow scene with a level select screen of six buttons, 120 units apart from the top of a
// holder 1000 units high; the screen starts closed.
class LevelSelectScreenTest : public FlowTest {
 protected:
  LevelSelectScreenTest() {
    scene.extra = [](eng::World& w) {
      eng::SceneObject* panel = w.CreateObject("LevelSelect", w.Find("Canvas"));
      auto* rect = panel->AddComponent<eng::RectTransform>();
      rect->anchorMin = eng::vec2(0);
      rect->anchorMax = eng::vec2(1);
      rect->sizeDelta = eng::vec2(0);
      eng::SceneObject* holder = w.CreateObject("Holder", panel);
      auto* holderRect = holder->AddComponent<eng::RectTransform>();
      holderRect->sizeDelta = eng::vec2(400, 1000);
      for (int i = 0; i < 6; ++i) {
        // All six objects get the same name and their labels no text, so the names and texts
        // checked later must come from the screen. Button i stands at y = 400 - 120 * i, from 400
        // down to -200.
        eng::SceneObject* button = w.CreateObject("Button", holder);
        button->AddComponent<eng::RectTransform>()->anchoredPosition = eng::vec2(0, 400 - 120 * i);
        button->AddComponent<eng::Image>();
        button->AddComponent<eng::Button>();
        w.CreateObject("Label", button)->AddComponent<eng::Text>();
      }
      panel->AddComponent<LevelSelectScreen>()->levelButtonsHolder = holderRect;
      panel->SetActive(false);
    };
  }
  // Goes through the objects by name and gives null when there is no such panel. Screen and
  // LevelButton use the result unchecked, so they need the scene to be built first.
  eng::SceneObject* Panel() const {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (o.name == "LevelSelect") found = &o;
    });
    return found;
  }
  LevelSelectScreen* Screen() const { return Panel()->GetComponent<LevelSelectScreen>(); }
  eng::SceneObject* LevelButton(int i) const { return Screen()->levelButtonsHolder->gameObject()->GetChild(i); }
  void Open() {
    Panel()->SetActive(true);
    world.Frame(kDt);
  }
  eng::vec2 Centre(int i) const { return eng::RectTransform::ScreenRectOf(*LevelButton(i)).center(); }
};

}  // namespace

TEST_F(LevelSelectScreenTest, ReachedLevelsCanBeTappedAndTheRestAreGreyedOut) {
  struct Case {
    int stored;
    bool present;
    int open;
  };
  // The number of open buttons is the stored level plus one, kept within 1 to 6: a missing key
  // gives 1, 4 gives 5, -3 gives 1 and 99 gives 6.
  const Case cases[] = {{0, false, 1}, {4, true, 5}, {-3, true, 1}, {99, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store.DeleteAll();
    if (c.present) store.SetInt("ReachedLevel", c.stored);
    Begin();
    Open();
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(LevelButton(i)->GetComponent<eng::Button>()->interactable, i < c.open) << i;
      EXPECT_EQ(LevelButton(i)->name, "Level " + std::to_string(i + 1));
      EXPECT_EQ(LevelButton(i)->GetChild(0)->GetComponent<eng::Text>()->text, "Level\n" + std::to_string(i + 1));
    }
  }
}

TEST_F(LevelSelectScreenTest, AScreenReadsTheReachedLevelUnderTheKeyItIsGiven) {
  store.SetInt("ReachedLevel", 5);
  store.SetInt("Runner ReachedLevel", 1);
  Begin();
  // The key is changed after Begin and still counts, since the store is read on opening. The value
  // 1 opens buttons 0 and 1, whereas the 5 under the usual key would open all six.
  Screen()->reachedLevelKey = "Runner ReachedLevel";
  Open();
  EXPECT_TRUE(LevelButton(1)->GetComponent<eng::Button>()->interactable);
  EXPECT_FALSE(LevelButton(2)->GetComponent<eng::Button>()->interactable);
}

TEST_F(LevelSelectScreenTest, TheFifthButtonLoadsLevelIndexFourOnceHoweverOftenTheScreenOpened) {
  store.SetInt("ReachedLevel", 4);
  Begin();
  Open();
  // Closing and reopening would leave two click handlers on each button if the screen subscribed
  // on every opening; the second load would then show up in the log, which is cleared just before
  // the tap.
  Panel()->SetActive(false);
  Open();
  log.Clear();
  Tap(Centre(4));
  world.Frame(kDt);  // the new scene's first frame
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), 4);
  EXPECT_EQ(store.GetInt("Level"), 4);
  EXPECT_FALSE(log.Contains("already on its way")) << "one click, one load";
}

// A drag scrolls; past either end the holder is back in range in the same frame, and closing the
// screen scrolls it back to the top.
TEST_F(LevelSelectScreenTest, ScrollStaysBetweenTheTopAndTheHoldersHeight) {
  store.SetInt("ReachedLevel", 5);
  Begin();
  Open();
  LevelSelectScreen* screen = Screen();
  EXPECT_EQ(screen->levelButtonsHolderMaxY, 1000);
  // A reference, so it follows the holder from frame to frame, and the write further down moves
  // the holder itself.
  eng::vec2& at = screen->levelButtonsHolder->anchoredPosition;
  world.input().PointerDown(eng::vec2(270, 300));
  world.Frame(kDt);
  world.input().PointerMove(eng::vec2(270, 450));
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(at.y, 150);
  // From the press at 300 this is 1600 units up, so the holder stops at its height of 1000; the
  // move to -900 then takes it to the other end, 0.
  world.input().PointerMove(eng::vec2(270, 1900));
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(at.y, 1000);
  world.input().PointerMove(eng::vec2(270, -900));
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(at.y, 0);
  world.input().PointerUp();
  world.Frame(kDt);
  // The drag ended at 0, so the holder is moved away by hand; otherwise the reset on closing could
  // not be seen.
  at.y = 700;
  Panel()->SetActive(false);
  EXPECT_EQ(screen->levelButtonsHolder->anchoredPosition.y, 0);
}
