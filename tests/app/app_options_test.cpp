/*
 * Feeds argument lists straight to the option parser and checks the values, the exit code and the
 * message without starting the program. A result holds options only when the arguments were
 * accepted. Otherwise the exit code tells a request for help, 0, from bad usage, 2. Tests that
 * read the options assert them first, since an empty result must not be dereferenced.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

namespace {
// Puts the program's name in the place of argv[0], so a test lists only the real arguments. The
// count is the vector's size, and no null pointer follows the last argument.
app::OptionsResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "rover");
  return app::ParseAppOptions(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(AppOptions, DefaultsArePortraitWindowedSixtyFps) {
  const auto r = Parse({});
  ASSERT_TRUE(r.options);
  EXPECT_FALSE(r.options->headless);
  EXPECT_EQ(r.options->width, 540);
  EXPECT_EQ(r.options->height, 960);
  EXPECT_EQ(r.options->fixedFps, 60);
  // A negative length means that --seconds was not given. 0 could not say so, as it is an accepted
  // length itself.
  EXPECT_LT(r.options->seconds, 0);
  EXPECT_EQ(r.options->seed, 1u);
}

TEST(AppOptions, AWindowCanTakeTheFixedFrameTime) {
  const auto r = Parse({"--fixed-step", "--fixed-fps", "30", "--seconds", "4"});
  ASSERT_TRUE(r.options) << r.message;
  EXPECT_TRUE(r.options->fixedStep);
  EXPECT_FALSE(r.options->headless);
  EXPECT_FALSE(Parse({}).options->fixedStep);
}

TEST(AppOptions, ReadsEveryOption) {
  const auto r = Parse({"--headless", "--resolution", "720x1280", "--fixed-fps", "30", "--seconds", "2.5", "--seed", "42",
                        "--data-dir", "/tmp/x", "--screenshot", "a.png", "--record", "r.txt", "--replay", "p.txt", "--stats",
                        "--set", "rover.speed=7", "--set", "mine.coalChance=10", "--list-settings", "--msaa", "0", "--print-rows"});
  ASSERT_TRUE(r.options) << r.message;
  const auto& o = *r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.fixedFps, 30);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.record, "r.txt");
  EXPECT_EQ(o.replay, "p.txt");
  EXPECT_TRUE(o.stats);
  EXPECT_TRUE(o.listSettings);
  EXPECT_TRUE(o.printRows);
  EXPECT_EQ(o.msaa, 0);
  // --set may be repeated: the texts are kept whole and in the order given, not split at the
  // equals sign.
  EXPECT_EQ(o.sets, (std::vector<std::string>{"rover.speed=7", "mine.coalChance=10"}));
}

TEST(AppOptions, HelpExitsWithZeroAndListsTheOptions) {
  const auto r = Parse({"--help"});
  EXPECT_FALSE(r.options);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* name : {"--headless", "--fixed-fps", "--seconds", "--data-dir", "--seed", "--screenshot", "--replay",
                           "--record", "--resolution", "--fullscreen", "--windowed", "--set", "--list-settings", "--stats", "--font",
                           "--fixed-step", "--print-rows"})
    EXPECT_NE(r.message.find(name), std::string::npos) << name;
}

TEST(AppOptions, BadUsageExitsWithTwo) {
  // Some cases are wrong only as a pair: --headless and --fixed-step are each accepted in the
  // tests above but refused together, and so is one file for both --record and --replay. The seed
  // 18446744073709551616 is 2^64, one more than 64 bits can hold, and 1e400 is beyond the range of
  // a double.
  const std::vector<std::vector<const char*>> cases = {
      {"--nonsense"},
      {"--fixed-fps", "0"},
      {"--fixed-fps", "abc"},
      {"--seconds", "-1"},
      {"--resolution", "540"},
      {"--resolution", "0x960"},
      {"--resolution", "540x960x2"},
      {"--resolution", "axb"},
      {"--resolution", "99999x10"},
      {"--headless", "--fullscreen"},
      {"--windowed", "--fullscreen"},
      {"--headless", "--fixed-step"},
      {"--record", "same.txt", "--replay", "same.txt"},
      {"--font", "/no/such/font.ttf"},
      {"--msaa", "3"},
      {"--seconds", "abc"},
      {"--seconds", "nan"},
      {"--seconds", "1e400"},
      {"--seed", "-1"},
      {"--seed", "18446744073709551616"},
      {"--seed", "0x10"},
      {"--data-dir", ""},
      {"--screenshot", "x.jpg"},
      {"--screenshot", "png"},
  };
  for (const auto& c : cases) {
    const auto r = Parse(c);
    EXPECT_FALSE(r.options) << c[0];
    EXPECT_EQ(r.exitCode, 2) << c[0];
    EXPECT_FALSE(r.message.empty()) << c[0];
  }
}

TEST(AppOptions, ResolutionText) {
  int w = 0, h = 0;
  EXPECT_TRUE(app::ParseResolution("1x1", &w, &h));
  EXPECT_TRUE(app::ParseResolution("1080x1920", &w, &h));
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(h, 1920);
  // Both sides need plain digits with a lower-case x between them: a missing side, a sign, a
  // space, a capital X and a fraction are refused.
  for (const char* bad : {"", "x", "10x", "x10", "-5x10", "10x-5", "10 x 10", "10X10", "1.5x2"}) EXPECT_FALSE(app::ParseResolution(bad, &w, &h)) << bad;
}

TEST(AppOptions, EdgesOfTheNumbersAndNames) {
  // This seed is 2^64 - 1, the largest that fits, and the .png ending is accepted in capitals too.
  auto r = Parse({"--seed", "18446744073709551615", "--seconds", "0", "--screenshot", "SHOT.PNG"});
  ASSERT_TRUE(r.options) << r.message;
  EXPECT_EQ(r.options->seed, 18446744073709551615ull);
  EXPECT_EQ(r.options->seconds, 0);
  r = Parse({"--seed", "0", "--seconds", "0.25"});
  ASSERT_TRUE(r.options) << r.message;
  EXPECT_EQ(r.options->seed, 0u);
  EXPECT_DOUBLE_EQ(r.options->seconds, 0.25);
  // The range of a number is said in words, never as a 309-digit bound.
  r = Parse({"--seconds", "abc"});
  EXPECT_EQ(r.message, "--seconds: expected a number of seconds, 0 or more, like 10 or 2.5, got 'abc'");
}
