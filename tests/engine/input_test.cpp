#include <gtest/gtest.h>

#include "engine/input.h"

using namespace eng;

namespace {

struct PointerState {
  bool down, held, up;
  bool operator==(const PointerState&) const = default;
};
PointerState Pointer(const Input& in) { return {in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp()}; }

TEST(InputTest, PressAndReleaseInOneFrameReadAsBothEdges) {
  Input in;
  in.PointerDown({10, 20});
  in.PointerUp();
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
  in.TouchUp(3);
  EXPECT_EQ(Pointer(in), (PointerState{false, true, false}));
  in.TouchUp(2);
  EXPECT_EQ(Pointer(in), (PointerState{false, false, true}));
  in.EndFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace
