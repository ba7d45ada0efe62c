/*
 * Checks how a URL query turns into command-line arguments, and what the option parser makes of
 * them. The tables run queries through ArgumentsFromQuery, which returns the accepted arguments
 * beside the parameters it left out. Parse hands accepted arguments to ParseAppOptions, so the
 * later tests follow a query right through to filled options or an exit code.
 */
#include "app/url_options.h"

#include <gtest/gtest.h>

#include "app/app_options.h"

namespace {

using Args = std::vector<std::string>;

app::OptionsResult Parse(const Args& args) {
  std::vector<const char*> argv{"rover"};
  // The pointers borrow the characters of args, which must therefore live until ParseAppOptions
  // returns. A temporary passed by the caller does, since it lasts to the end of the full
  // expression.
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::ParseAppOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(UrlOptions, ParametersBecomeTheCommandLine) {
  struct Case {
    const char* query;
    Args args;
  };
  // A replay path gains a leading slash and brings --fixed-step with it, unless the query says
  // fixed-step=0. A switch that is off gives no argument at all. Repeated set parameters are both
  // kept, while a repeated seed keeps one value.
  const std::vector<Case> cases = {
      {"", {}},
      {"?", {}},
      {"?seed=1&seconds=20&replay=replays/drive-into-mine.replay",
       {"--seed=1", "--seconds=20", "--replay=/replays/drive-into-mine.replay", "--fixed-step"}},
      {"seconds=2.5&stats", {"--seconds=2.5", "--stats"}},
      {"?autoplay=1&levels=3&mute=true", {"--autoplay", "--levels=3", "--mute"}},
      {"?stats=0&verbose=no&fixed-step=yes", {"--fixed-step"}},
      // A later value replaces an earlier one; switching off removes the switch.
      {"?seed=1&seed=2&stats&stats=0", {"--seed=2"}},
      {"?set=rover.speed%3D7&set=mine.coalChance=10",
       {"--set=rover.speed=7", "--set=mine.coalChance=10"}},
      {"?scene=runner&msaa=0&fixed-fps=30&print-rows", {"--scene=runner", "--msaa=0", "--fixed-fps=30", "--print-rows"}},
      {"?replay=replays/tap-to-start.replay&fixed-step=0", {"--replay=/replays/tap-to-start.replay"}},
      {"?seconds=1+2", {"--seconds=1 2"}},
      {"&&seed=5&", {"--seed=5"}},
  };
  for (const Case& c : cases) {
    const app::UrlArguments r = app::ArgumentsFromQuery(c.query);
    EXPECT_EQ(r.args, c.args) << c.query;
    EXPECT_TRUE(r.ignored.empty()) << c.query << ": " << (r.ignored.empty() ? "" : r.ignored[0]);
  }
}

// Nothing that names a file of the player's, and nothing that leaves the packaged recordings.
TEST(UrlOptions, UnsafeOrUnknownParametersAreLeftOut) {
  const std::vector<const char*> queries = {
      "?data-dir=/tmp",
      "?screenshot=/save/x.png",
      "?record=/save/prefs.sqlite",
      "?font=/etc/passwd",
      "?audio-out=x.wav",
      "?shots=/save",
      "?dev=1",
      "?replay=/save/prefs.sqlite",
      "?replay=replays/../save/prefs.sqlite",
      "?replay=replays%2F..%2Fsave%2Fx.replay",
      "?replay=replays/.replay",
      "?replay=replays/a/b.replay",
      "?replay=docs/replays/tap-to-start.replay",
      "?replay=replays/tap-to-start.txt",
      "?replay",
      "?seed",
      "?set",
      "?stats=maybe",
      "?headless=1",
      "?%00=1",
  };
  for (const char* q : queries) {
    const app::UrlArguments r = app::ArgumentsFromQuery(q);
    EXPECT_TRUE(r.args.empty()) << q << " gave " << (r.args.empty() ? "" : r.args[0]);
    // Each query holds a single parameter, so one entry shows that it was reported and not dropped
    // silently.
    ASSERT_EQ(r.ignored.size(), 1u) << q;
  }
  // A refused parameter does not take its neighbours with it.
  EXPECT_EQ(app::ArgumentsFromQuery("?data-dir=/tmp&seed=3").args, Args{"--seed=3"});
}

// A value joined to its name is never read as an option of its own.
TEST(UrlOptions, ValuesCannotBecomeOptions) {
  const app::UrlArguments r = app::ArgumentsFromQuery("?seed=--data-dir&levels=%2Ftmp");
  EXPECT_EQ(r.args, (Args{"--seed=--data-dir", "--levels=/tmp"}));
  const app::OptionsResult parsed = Parse(r.args);
  // The query step passes both texts on unjudged; the parser then refuses the command line as a
  // whole.
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 2);
}

TEST(UrlOptions, TheParserTakesWhatTheUrlGives) {
  const app::OptionsResult parsed =
      Parse(app::ArgumentsFromQuery("?seed=7&seconds=20&replay=replays/drive-into-mine.replay&stats=1&set=rover.speed=7").args);
  ASSERT_TRUE(parsed.options) << parsed.message;
  const app::AppOptions& o = *parsed.options;
  EXPECT_EQ(o.seed, 7u);
  EXPECT_DOUBLE_EQ(o.seconds, 20);
  EXPECT_EQ(o.replay, "/replays/drive-into-mine.replay");
  // The query does not ask for this: it comes from the --fixed-step that the replay adds.
  EXPECT_TRUE(o.fixedStep);
  EXPECT_TRUE(o.stats);
  EXPECT_EQ(o.sets, Args{"rover.speed=7"});
  // A bad value is the parser's error, as on the command line.
  EXPECT_EQ(Parse(app::ArgumentsFromQuery("?seconds=soon").args).exitCode, 2);
}

}  // namespace
