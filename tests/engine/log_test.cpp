/*
 * Sends lines through the log functions while a log file, a redirected stderr and a LogCapture all
 * listen, then compares what reached each. The file and the capture must hold all four lines; the
 * terminal gets the player's warning, and info only while verbose is on. The log file and the
 * verbose flag outlive a test, so both are put back.
 */
#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/log_file.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/log_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "rover.log").string();
  }
  void TearDown() override {
    // Detached before the folder goes, even when an assertion ended the test early.
    log::SetFile(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(LogTest, TheFileAndCapturesGetEveryLineTheTerminalOnlyThePlayersWarnings) {
  auto file = std::make_unique<LogFile>();
  std::string error;
  ASSERT_TRUE(file->Open(path_, LogFile::kDefaultCapBytes, &error));
  log::SetFile(std::move(file));
  // The terminal is stderr; read what reaches it.
  const fs::path terminal = dir_ / "stderr.txt";
  std::fflush(stderr);
  // Keeps the real stderr open under another descriptor while freopen redirects the stream; dup2
  // below puts it back.
  const int saved = dup(2);
  ASSERT_TRUE(std::freopen(terminal.c_str(), "w", stderr));
  LogCapture capture(false);
  auto writeAll = [] {
    log::Info("Saving data...");
    log::Warning("Reload scripts! - Ctrl + R", LogAudience::Developer);
    log::Warning("Preferences: something the player must know");
  };
  writeAll();
  log::SetVerbose(true);
  log::Info("verbose info");
  log::SetVerbose(false);
  // Buffered text must reach stderr.txt before descriptor 2 points at the terminal again.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  log::SetFile(nullptr);

  EXPECT_EQ(ReadFile(terminal), "warning: Preferences: something the player must know\nverbose info\n");
  const std::string logged = ReadFile(path_);
  for (const char* line : {" Saving data...\n", " warning: Reload scripts! - Ctrl + R\n",
                           " warning: Preferences: something the player must know\n", " verbose info\n"})
    EXPECT_NE(logged.find(line), std::string::npos) << line;
  // Captures see every line as before, the developer note among the warnings.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
  // Captured lines keep the order of the calls: 0 is "Saving data...", 1 the developer's warning.
  EXPECT_EQ(capture.lines()[1].audience, LogAudience::Developer);
  EXPECT_EQ(capture.lines().size(), 4u);
}

}  // namespace
}  // namespace eng
