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

}  // namespace
