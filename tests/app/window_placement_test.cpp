/*
 * Checks the size and position chosen for a window within a usable screen area. Most tests call
 * FitWindow directly with a wanted size, an area and border widths. The last one runs the real
 * executable on a virtual X display, and a shell script reads the window's geometry back with
 * xdotool.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/exe_runner.h"

using app::FitWindow;
using exetest::ExecutableTest;
using exetest::Read;
namespace fs = std::filesystem;

namespace {
// A shell that cannot be started counts as a failure too, since std::system then returns something
// other than 0.
bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }
}  // namespace

TEST(WindowPlacement, APortraitWindowShrinksIntoALaptopScreenKeepingItsShape) {
  // 1366x768 with a 30-pixel panel at the top and a 28-pixel title bar.
  const app::ScreenRect usable{0, 30, 1366, 738};
  const app::ScreenRect r = FitWindow(540, 960, usable, {28, 1, 1, 1});
  // The result leaves out the frame: the height is 709, and the width follows as about 709 * 540 /
  // 960 = 399.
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
  // The area starts at x = 1920, so the offset must be added: 1920 + 690 = 2610.
  EXPECT_EQ(r.x, 1920 + (1920 - 540) / 2);
  EXPECT_EQ(r.y, (1200 - 960) / 2);
}

TEST(WindowPlacement, ANarrowAreaLimitsTheWidth) {
  const app::ScreenRect r = FitWindow(540, 960, {0, 0, 270, 2000}, {});
  EXPECT_EQ(r.w, 270);
  EXPECT_EQ(r.h, 480);
  // An empty area less a 40-pixel border would leave a negative size; the result still has to be
  // at least one pixel each way.
  const app::ScreenRect tiny = FitWindow(540, 960, {0, 0, 0, 0}, {40, 0, 0, 0});
  EXPECT_GE(tiny.w, 1);
  EXPECT_GE(tiny.h, 1);
}

TEST_F(ExecutableTest, OnALaptopScreenThePortraitWindowStaysOnTheScreen) {
  // Running a bare true first tells a machine without an X server, which skips the test, from a
  // game that fails, which must not be skipped.
  if (!Shell(Xvfb("1366x768") + "true >/dev/null 2>&1")) GTEST_SKIP() << "no X server can be started (xvfb-run failed)";
  ASSERT_TRUE(Shell("command -v xdotool >/dev/null 2>&1")) << "xdotool is missing: run tools/setup.sh";
  const fs::path geometry = dir / "geometry.txt";
  // The game runs in the background so that xdotool can look at it meanwhile. The closing wait
  // makes the game's exit status the script's own, so a failing game fails the test.
  const fs::path script = Write("look.sh", R"(#!/bin/sh
ASAN_OPTIONS=detect_leaks=0 ")" + std::string(ROVER_EXE) + R"(" --data-dir ")" + dir.string() + R"(" --seconds 3 &
game=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Rover$' | head -1)
sleep 0.5
xdotool getwindowgeometry $wid
wait $game
)");
  fs::permissions(script, fs::perms::owner_all);
  ASSERT_TRUE(Shell(Xvfb("1366x768") + script.string() + " >" + geometry.string() + " 2>&1")) << Read(geometry);
  const std::string text = Read(geometry);
  int x = -1, y = -1, w = 0, h = 0;
  const auto position = text.find("Position: "), size = text.find("Geometry: ");
  ASSERT_TRUE(position != std::string::npos && size != std::string::npos) << text;
  ASSERT_EQ(std::sscanf(text.c_str() + position, "Position: %d,%d", &x, &y), 2) << text;
  ASSERT_EQ(std::sscanf(text.c_str() + size, "Geometry: %dx%d", &w, &h), 2) << text;
  EXPECT_GE(x, 0) << text;
  EXPECT_GE(y, 0) << text;
  EXPECT_LE(x + w, 1366) << text;
  EXPECT_LE(y + h, 768) << text;
  // Nothing is taken off here for a panel or a title bar, unlike the 709 of the first test.
  EXPECT_EQ(h, 768) << "the window should use the screen's height\n" << text;
  EXPECT_NEAR(static_cast<double>(w) / h, 540.0 / 960.0, 0.005) << text;
}
