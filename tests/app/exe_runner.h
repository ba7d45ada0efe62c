#pragma once
// Runs the real executable from a test: a temporary folder per test, the command's exit code and
// its output.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/save_keys.h"
#include "engine/prefs.h"

namespace exetest {

namespace fs = std::filesystem;

struct ExeResult {
  int code = -1;
  std::string out, err;
};

// The rows a played session leaves in the store of `data`, without the time of leaving: that is
// the wall clock's, so two runs of the same session differ in it.
inline std::map<std::string, eng::PrefValue> PlayedRows(const fs::path& data) {
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite")) << data;
  auto rows = eng::OpenPrefStore((data / "prefs.sqlite").string())->values();
  rows.erase(game::keys::kLastLogIn.name);
  return rows;
}

inline std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ExecutableTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("rover_exe_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // `env` goes before the command; Mesa's own allocations are not ours to check for leaks.
  ExeResult Exec(const std::string& args, const std::string& env = "", const fs::path& data = {}) {
    return ExecWithoutDataDir("--data-dir " + (data.empty() ? dir : data).string() + " " + args, env);
  }
  ExeResult ExecWithoutDataDir(const std::string& args, const std::string& env = "") {
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + env + " " + std::string(ROVER_EXE) + " " + args + " >" +
                            out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
  }
  // The start of a command run under its own X server. Each test process starts looking for a
  // free display number at its own place: two `xvfb-run -a` started at once may pick the same.
  static std::string Xvfb(const std::string& screen) {
    return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 20000) + " -s '-screen 0 " + screen + "x24' ";
  }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
};

}  // namespace exetest
