/*
 * Checks an event log that holds one JSON object per line, first through the class and then
 * through the real executable. Events wait in the object until Flush or its destruction, so the
 * tests read the file only after one of these, or after the process has ended. Each line is then
 * parsed by itself.
 */
#include "app/analytics_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/exe_runner.h"
#include "engine/json.h"

namespace {

namespace fs = std::filesystem;

// Takes only text closed by a newline: "a\nb" gives just "a", so an unfinished last line is
// missing from the count.
std::vector<std::string> Lines(const fs::path& p) {
  std::vector<std::string> out;
  std::string all = exetest::Read(p);
  for (std::size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1) out.push_back(all.substr(at, nl - at));
  return out;
}

struct AnalyticsFileTest : exetest::ExecutableTest {
  // Starts 24 * 365 * 50 = 438000 hours after the zero point. The written time is compared with
  // this clock, so the wall clock plays no part.
  eng::FakeClock clock{eng::TimePoint{} + std::chrono::hours(24 * 365 * 50)};
  fs::path file() const { return dir / "analytics.jsonl"; }
};

TEST_F(AnalyticsFileTest, EachEventIsOneObjectWithItsNameParametersAndLocalTime) {
  {
    app::AnalyticsFile analytics(file().string(), clock);
    analytics.Report("level_finish", {{"level", 2}, {"result", std::string("lose")}});
    EXPECT_FALSE(fs::exists(file()));  // waits for the flush
    analytics.Flush();
    analytics.Report("tutorial", {{"step_name", std::string("Tutorial step: 1")}});
  }  // the rest goes out at the end
  const std::vector<std::string> lines = Lines(file());
  ASSERT_EQ(lines.size(), 2u);
  const eng::Json first = eng::Json::parse(lines[0]);
  EXPECT_EQ(first["name"], "level_finish");
  EXPECT_EQ(first["params"], eng::Json::parse(R"({"level":2,"result":"lose"})"));
  EXPECT_EQ(first["time"], eng::FormatLocalTime(clock.Now()));
  EXPECT_EQ(first.size(), 3u);  // nothing else rides along
  EXPECT_EQ(eng::Json::parse(lines[1])["params"]["step_name"], "Tutorial step: 1");
}

TEST_F(AnalyticsFileTest, TheFileKeepsTheNewestLinesWithinItsCap) {
  const std::size_t cap = 1000;
  // Each pass opens the same file with a new object, so lines of earlier passes count toward the
  // cap too. The last event of all has level 2 * 100 + 19 = 219.
  for (int run = 0; run < 3; ++run) {
    app::AnalyticsFile analytics(file().string(), clock, cap);
    for (int i = 0; i < 20; ++i) analytics.Report("level_start", {{"level", run * 100 + i}});
  }
  EXPECT_LE(fs::file_size(file()), cap);
  const std::vector<std::string> lines = Lines(file());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(eng::Json::parse(lines.back())["params"]["level"], 219);
  // Old lines have to go whole: one cut in the middle to meet the cap would not parse.
  for (const std::string& l : lines) EXPECT_TRUE(eng::Json::accept(l)) << l;
}

TEST_F(AnalyticsFileTest, AHeadlessSessionWritesItsLevelStartToTheDataFolder) {
  const exetest::ExeResult r =
      Exec("--headless --seconds 3 --replay " + std::string(ROVER_SOURCE_DIR) + "/docs/replays/tap-to-start.replay");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = Lines(file());
  ASSERT_EQ(lines.size(), 1u);
  const eng::Json e = eng::Json::parse(lines[0]);
  EXPECT_EQ(e["name"], "level_start");
  EXPECT_EQ(e["params"], eng::Json::parse(R"({"level":1})"));
}

}  // namespace
