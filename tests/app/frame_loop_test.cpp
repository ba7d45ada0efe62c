// A window on the fixed frame time plays a recording as a headless run does (the browser's page
// plays its recordings so), and --print-rows gives the rows the store holds.
#include <gtest/gtest.h>

#include <sstream>

#include "app/exe_runner.h"
#include "app/saved_rows.h"
#include "core/save_keys.h"
#include "engine/prefs.h"

namespace {
namespace fs = std::filesystem;
using exetest::ExecutableTest;
using exetest::ExeResult;

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// The "row\t" lines of a run's output, but the time of leaving (the wall clock's).
std::vector<std::string> RowLines(const std::string& out) {
  std::vector<std::string> rows;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("row\t", 0) == 0 && line.rfind("row\t" + std::string(game::keys::kLastLogIn.name) + "\t", 0) != 0)
      rows.push_back(line);
  return rows;
}
}  // namespace

TEST_F(ExecutableTest, AWindowOnTheFixedStepPlaysARecordingAsAHeadlessRunDoes) {
  const std::string replay = std::string(ROVER_SOURCE_DIR) + "/docs/replays/drive-into-mine.replay";
  const ExeResult headless = Exec("--headless --seconds 6 --print-rows --replay " + replay, "", dir / "headless");
  ASSERT_EQ(headless.code, 0) << headless.err;
  const std::vector<std::string> rows = RowLines(headless.out);
  ASSERT_GT(rows.size(), 5u) << headless.out;
  // The printed rows are the store's.
  eng::MemoryPrefStore stored;
  for (const auto& [key, value] : exetest::PlayedRows(dir / "headless")) {
    if (const int* i = std::get_if<int>(&value))
      stored.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
      stored.SetFloat(key, *f);
    else
      stored.SetString(key, std::get<std::string>(value));
  }
  EXPECT_EQ(app::SavedRowLines(stored), rows);

  if (!Shell("command -v xvfb-run >/dev/null 2>&1")) GTEST_SKIP() << "no X server can be started: xvfb-run is not installed";
  if (!Shell(Xvfb("540x960") + "true >/dev/null 2>&1")) GTEST_SKIP() << "no X server can be started (xvfb-run failed)";
  const ExeResult window =
      Exec("--fixed-step --seconds 6 --print-rows --replay " + replay, Xvfb("540x960"), dir / "window");
  ASSERT_EQ(window.code, 0) << window.err;
  EXPECT_EQ(RowLines(window.out), rows);
  EXPECT_EQ(exetest::PlayedRows(dir / "window"), exetest::PlayedRows(dir / "headless"));
}
