/*
 * Sends key presses to a small world and checks which of two buttons gets clicked. The click
 * handlers append to one shared list and switch the menu on or off, so a press also decides which
 * button is on screen for the next one. The fixture builds its objects between BeginBuild and
 * EndBuild and runs one frame before a test presses a key.
 */
#include "core/back_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

using namespace eng;
using game::BackKey;

namespace {

// A pause button that opens a menu and the menu's continue button that closes it, each logging
// its press, as the planet's interface wires them.
class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.BeginBuild();
    pause = world.CreateObject("Pause Button")->AddComponent<Button>();
    menu = world.CreateObject("Pause Menu");
    resume = world.CreateObject("Continue", menu)->AddComponent<Button>();
    pause->onClick.Subscribe([this] {
      pressed.push_back("pause");
      menu->SetActive(true);
    });
    resume->onClick.Subscribe([this] {
      pressed.push_back("continue");
      menu->SetActive(false);
    });
    menu->SetActive(false);
    back = world.CreateObject("Back")->AddComponent<BackKey>();
    // The pause button stays active while the menu is open, so both buttons are usable then. The
    // test expects continue to win, hence its place before pause.
    back->buttons = {resume, pause};
    world.EndBuild();
    world.Frame(0.02f);
  }
  void Press(const char* key) {
    world.input().KeyPress(key);
    world.Frame(0.02f);
  }

  World world;
  Button* pause = nullptr;
  Button* resume = nullptr;
  SceneObject* menu = nullptr;
  BackKey* back = nullptr;
  std::vector<std::string> pressed;
};

}  // namespace

TEST_F(BackKeyTest, EscOrBackOpensTheMenuAndPressedAgainContinues) {
  Press("escape");
  EXPECT_EQ(pressed, (std::vector<std::string>{"pause"}));
  EXPECT_TRUE(menu->activeSelf());
  Press("escape");
  EXPECT_EQ(pressed, (std::vector<std::string>{"pause", "continue"})) << "one press, one button";
  EXPECT_FALSE(menu->activeSelf());
  // The menu is closed again here, so the second key name has to repeat the same cycle of pause,
  // then continue.
  Press("ac back");
  Press("ac back");
  EXPECT_EQ(pressed, (std::vector<std::string>{"pause", "continue", "pause", "continue"}));
  Press("space");
  world.Frame(0.02f);
  EXPECT_EQ(pressed.size(), 4u) << "other keys and frames without a press do nothing";
}

TEST_F(BackKeyTest, AButtonOffScreenOrNotInteractableIsPassedOver) {
  pause->interactable = false;
  Press("escape");
  EXPECT_TRUE(pressed.empty());
  pause->interactable = true;
  pause->gameObject()->SetActive(false);  // the start screen: no pause button
  Press("escape");
  EXPECT_TRUE(pressed.empty());
  world.Destroy(pause->gameObject());
  world.Frame(0.02f);
  // The list in the component was not changed, so it still has an entry for the destroyed button,
  // and the press must pass over it.
  Press("escape");
  EXPECT_TRUE(pressed.empty());
}
