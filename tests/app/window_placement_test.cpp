#include "app/window_placement.h"

#include <gtest/gtest.h>

using app::FitWindow;

TEST(WindowPlacement, APortraitWindowShrinksIntoALaptopScreenKeepingItsShape) {
  // 1366x768 with a 30-pixel panel at the top and a 28-pixel title bar.
  const app::ScreenRect usable{0, 30, 1366, 738};
  const app::ScreenRect r = FitWindow(540, 960, usable, {28, 1, 1, 1});
  EXPECT_EQ(r.h, 738 - 28 - 1);
  EXPECT_NEAR(static_cast<double>(r.w) / r.h, 540.0 / 960.0, 0.005);
  EXPECT_GE(r.y - 28, usable.y) << "the title bar is above the usable area";
  EXPECT_LE(r.y + r.h + 1, usable.y + usable.h);
  EXPECT_GE(r.x - 1, usable.x);
  EXPECT_LE(r.x + r.w + 1, usable.x + usable.w);
}

TEST(WindowPlacement, AWindowThatFitsKeepsItsSizeAndIsCentred) {
  const app::ScreenRect r = FitWindow(540, 960, {1920, 0, 1920, 1200}, {});
  EXPECT_EQ(r.w, 540);
  EXPECT_EQ(r.h, 960);
  EXPECT_EQ(r.x, 1920 + (1920 - 540) / 2);
  EXPECT_EQ(r.y, (1200 - 960) / 2);
}

TEST(WindowPlacement, ANarrowAreaLimitsTheWidth) {
  const app::ScreenRect r = FitWindow(540, 960, {0, 0, 270, 2000}, {});
  EXPECT_EQ(r.w, 270);
  EXPECT_EQ(r.h, 480);
  const app::ScreenRect tiny = FitWindow(540, 960, {0, 0, 0, 0}, {40, 0, 0, 0});
  EXPECT_GE(tiny.w, 1);
  EXPECT_GE(tiny.h, 1);
}
