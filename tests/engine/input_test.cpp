/*
 * Feeds pointer, touch and key events to the input state and checks what a frame reads from it,
 * then checks what happens when the application leaves the foreground. Press and release edges
 * last until the frame ends, while held state carries over. The first tests end frames by hand on
 * a bare input object; the later ones let a world do it, together with its time scale.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input.h"
#include "engine/world.h"

using namespace eng;

namespace {

// Groups the three pointer readings so that one comparison covers them all and a failure cannot
// hide in the one not checked.
struct PointerState {
  bool down, held, up;
  bool operator==(const PointerState&) const = default;
};
PointerState Pointer(const Input& in) { return {in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp()}; }

TEST(InputTest, PressAndReleaseInOneFrameReadAsBothEdges) {
  Input in;
  in.PointerDown({10, 20});
  in.PointerUp();
  // Both edges are kept though the pointer is no longer held, so a tap shorter than a frame is
  // still seen.
  EXPECT_EQ(Pointer(in), (PointerState{true, false, true}));
  in.EndFrame();
  EXPECT_EQ(Pointer(in), (PointerState{false, false, false}));
  in.KeyPress("space");
  EXPECT_TRUE(in.GetKeyDown("space"));
  in.EndFrame();
  EXPECT_FALSE(in.GetKey("space"));
  // Pressed again before the frame ended: the key is held afterwards.
  in.KeyDown("a");
  in.KeyUp("a");
  in.KeyDown("a");
  in.EndFrame();
  EXPECT_TRUE(in.GetKey("a"));
  EXPECT_FALSE(in.GetKeyDown("a"));
}

TEST(InputTest, ANewFingerTakesThePointerOnceThePointerFingerHasLifted) {
  Input in;
  in.TouchDown(1, {100, 100});
  in.EndFrame();
  // The first finger lifts and another lands within the same frame, as in fast tapping.
  in.TouchUp(1);
  in.TouchDown(2, {300, 50});
  // All three are true at once: the release belongs to the first finger, the press and the hold to
  // the second.
  EXPECT_EQ(Pointer(in), (PointerState{true, true, true}));
  EXPECT_EQ(in.mousePosition(), glm::vec2(300, 50));
  in.EndFrame();
  EXPECT_EQ(Pointer(in), (PointerState{false, true, false}));
  in.TouchMove(2, {310, 60});
  EXPECT_EQ(in.mousePosition(), glm::vec2(310, 60));
  // A second finger does not move the pointer or take it over while the first is down.
  in.TouchDown(3, {0, 0});
  in.TouchMove(3, {5, 5});
  EXPECT_EQ(in.mousePosition(), glm::vec2(310, 60));
  // Lifting a finger that does not own the pointer must give no release edge.
  in.TouchUp(3);
  EXPECT_EQ(Pointer(in), (PointerState{false, true, false}));
  in.TouchUp(2);
  EXPECT_EQ(Pointer(in), (PointerState{false, false, true}));
  in.EndFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace

// Through the world's application notifications: leaving the foreground lets go of all input
// and freezes play; coming back restores the time scale of before, or the one set meanwhile.
TEST(ApplicationAwayTest, LeavingLetsGoOfAllInputAndFreezesPlayUntilTheReturn) {
  struct Case {
    const char* name;
    float scaleBefore;
    std::function<void(World&)> leave, comeBack;
    // Zero cannot stand for none, since it is a valid scale and is used by the last case.
    float scaleSetWhileAway;  // negative: none
  };
  const Case cases[] = {
      {"minimised", 1, [](World& w) { w.NotifyPause(true); }, [](World& w) { w.NotifyPause(false); }, -1},
      {"focus lost", 1, [](World& w) { w.NotifyFocus(false); }, [](World& w) { w.NotifyFocus(true); }, -1},
      {"paused by a menu, then minimised", 0, [](World& w) { w.NotifyPause(true); }, [](World& w) { w.NotifyPause(false); }, -1},
      {"slowed, focus lost and minimised, back in the same order",
       0.5f,
       [](World& w) {
         w.NotifyFocus(false);
         w.NotifyPause(true);
       },
       [](World& w) {
         // Focus and pause are two separate reasons to be away, and play stays frozen until both
         // have ended.
         w.NotifyFocus(true);
         EXPECT_EQ(w.timeScale(), 0) << "still minimised";
         w.NotifyPause(false);
       },
       -1},
      {"a game over while minimised", 1, [](World& w) { w.NotifyPause(true); }, [](World& w) { w.NotifyPause(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.SetTimeScale(c.scaleBefore);
    Input& in = world.input();
    in.PointerDown({100, 200});
    in.TouchDown(4, {300, 400});
    in.KeyDown("space");
    // Ends the frame of the presses, so the pointer is held without a fresh edge when the
    // application leaves.
    world.Frame(0.02f);
    ASSERT_TRUE(in.GetMouseButton());

    c.leave(world);
    EXPECT_EQ(world.timeScale(), 0);
    EXPECT_TRUE(world.applicationAway());
    EXPECT_TRUE(in.GetMouseButtonUp()) << "the next frame sees the pointer go up";
    EXPECT_FALSE(in.GetMouseButton());
    if (c.scaleSetWhileAway >= 0) world.SetTimeScale(c.scaleSetWhileAway);
    const double gameTime = world.time().time;
    world.RunFrames(10, 0.02f);
    // Ten frames run, yet game time stands still because the scale is 0.
    EXPECT_EQ(world.time().time, gameTime);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetKey("space"));
    EXPECT_FALSE(in.GetMouseButtonUp());

    c.comeBack(world);
    EXPECT_FALSE(world.applicationAway());
    // A scale set while away replaces the remembered one: the last case starts at 1, sets 0 and
    // must come back at 0.
    EXPECT_EQ(world.timeScale(), c.scaleSetWhileAway >= 0 ? c.scaleSetWhileAway : c.scaleBefore);
    world.Frame(0.02f);
    EXPECT_FALSE(in.GetMouseButton()) << "nothing is held after the return";
  }
}

// Returning without having left must not alter the scale. A second pause must not remember the
// frozen 0 in place of 0.25, and one return ends the pause however often it was announced.
TEST(ApplicationAwayTest, RepeatedOrUnmatchedNotificationsChangeNothing) {
  World world;
  world.SetTimeScale(0.25f);
  world.NotifyFocus(true);
  world.NotifyPause(false);
  EXPECT_EQ(world.timeScale(), 0.25f);
  world.NotifyPause(true);
  world.NotifyPause(true);
  world.NotifyPause(false);
  EXPECT_EQ(world.timeScale(), 0.25f);
}
