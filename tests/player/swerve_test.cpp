/*
 * Maps a held pointer's x onto the range minX to maxX, leaving out a strip at both screen edges. A
 * helper builds a world with one Swerve and runs a frame, after which the tests query
 * GetSwerveInput() directly.
 */
#include "player/swerve.h"

#include <gtest/gtest.h>

#include "engine/world.h"

using namespace eng;
using game::Swerve;

namespace {

Swerve* MakeSwerve(World& world, int screenWidth, float unusedSpace) {
  world.input().SetScreenSize(screenWidth, 960);
  world.BeginBuild();
  auto* swerve = world.CreateObject("Swerve")->AddComponent<Swerve>();
  swerve->minX = -2;
  swerve->maxX = 2;
  swerve->unusedSpace = unusedSpace;
  world.EndBuild();
  world.Frame(0.02f);
  return swerve;
}

}  // namespace

TEST(SwerveTest, MapsThePointerAcrossTheUsedSpace) {
  World world;
  Swerve* swerve = MakeSwerve(world, 540, 0.1f);
  // 540 x 0.1 = 54 px on each side, which leaves 540 - 2 x 54 = 432.
  EXPECT_EQ(swerve->unusedPixels, 54);
  EXPECT_EQ(swerve->mouseSpace, 432);
  // Not held: the rest value, half the range.
  world.input().PointerMove(vec2(270, 100));
  EXPECT_FLOAT_EQ(swerve->GetSwerveInput(), 2);
  struct Case {
    float x, expected;
  };
  // At 162 the pointer is (162 - 54) / 432 = 0.25 of the way, so -2 + 0.25 x 4 = -1. 53 and 487
  // lie one pixel outside.
  const Case cases[] = {{54, -2}, {162, -1}, {270, 0}, {486, 2}, {53, 2}, {487, 2}, {0, 2}};
  for (const Case& c : cases) {
    world.input().PointerDown(vec2(c.x, 300));
    EXPECT_FLOAT_EQ(swerve->GetSwerveInput(), c.expected) << "x = " << c.x;
    world.input().PointerUp();
    world.Frame(0.02f);
  }
}

TEST(SwerveTest, NoUsedSpaceGivesTheRestValue) {
  struct Case {
    int width;
    float unusedSpace;
  };
  // The used widths are 0, 540 - 2 x 270 = 0 and 540 - 2 x 378 = -216.
  for (const Case c : {Case{0, 0.1f}, Case{540, 0.5f}, Case{540, 0.7f}}) {
    World world;
    Swerve* swerve = MakeSwerve(world, c.width, c.unusedSpace);
    world.input().PointerDown(vec2(0, 300));
    EXPECT_FLOAT_EQ(swerve->GetSwerveInput(), 2) << c.width << " px, unused " << c.unusedSpace;
  }
}
