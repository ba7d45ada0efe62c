// Runs tools/setup.sh against stand-ins for dpkg-query, id, sudo and apt-get, so every way it can
// go is shown without touching the machine's packages.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so an empty apt log also covers the case
// where apt-get never ran.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct SetupScriptTest : ::testing::Test {
  fs::path dir, bin;
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("rover_setup_" + std::to_string(::getpid()));
    bin = dir / "bin";
    fs::create_directories(bin);
    // Only the tools the script uses: no sudo unless a test adds one.
    for (const char* tool : {"bash", "env"})
      for (const char* folder : {"/usr/bin/", "/bin/"})
        if (fs::exists(std::string(folder) + tool)) {
          fs::create_symlink(std::string(folder) + tool, bin / tool);
          // Where both folders hold the tool, a second link of the same name would make
          // create_symlink throw.
          break;
        }
  }
  void TearDown() override { fs::remove_all(dir); }

  void Tool(const std::string& name, const std::string& body) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable and run.
    std::ofstream(bin / name) << "#!" << (bin / "bash").string() << "\n" << body << "\n";
    fs::permissions(bin / name, fs::perms::owner_all);
  }
  // Every package counts as installed but those named in `missing`; the user id is `uid`.
  void Machine(const std::string& missing, int uid) {
    Tool("dpkg-query", "for p in " + missing + "; do [ \"$3\" = \"$p\" ] && exit 1; done; echo -n 'install ok installed'");
    Tool("id", "echo " + std::to_string(uid));
    // Appending keeps the calls in order, so the tests can check that the update comes before the
    // install.
    Tool("apt-get", "echo \"apt-get $*\" >> " + (dir / "apt.log").string());
  }
  struct Result {
    int code;
    std::string out, err;
  };
  Result Run(const std::string& set) {
    // The set is left unquoted, so an empty one passes no argument and "game test" passes two. The
    // PATH holds only the test's own folder, which hides the machine's real tools.
    const std::string cmd = "PATH=" + bin.string() + " " + (bin / "bash").string() + " " + ROVER_SOURCE_DIR "/tools/setup.sh " + set +
                            " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    const int status = std::system(cmd.c_str());
    // A run that did not exit normally gives -1, which matches none of the expected codes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(dir / "out"), Read(dir / "err")};
  }
  std::string AptLog() { return Read(dir / "apt.log"); }
};
}  // namespace

TEST_F(SetupScriptTest, TheGameSetLeavesOutTheTestAndBenchmarkPackages) {
  // The user is not root and has no sudo, so needing any package listed here could not end in a
  // silent success.
  Machine("libgtest-dev xvfb xauth sqlite3 libbenchmark-dev clang", 1000);
  const Result r = Run("game");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(AptLog(), "");
}

TEST_F(SetupScriptTest, WithoutRootOrSudoItPrintsTheCommandToRunAsRoot) {
  Machine("libsdl2-dev xvfb", 1000);
  const Result r = Run("test");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Run this as root, then try again:\n  apt-get update && apt-get install -y libsdl2-dev xvfb\n"), std::string::npos)
      << r.err;
  // This message would appear if the script called sudo without finding out first whether it
  // exists.
  EXPECT_EQ(r.err.find("command not found"), std::string::npos) << r.err;
  EXPECT_EQ(AptLog(), "");
}

TEST_F(SetupScriptTest, InstallsOnlyTheMissingPackagesOfItsSet) {
  const struct {
    const char* set;
    int uid;
    const char* sudo;  // body of the sudo stand-in, or none
    int code;
    const char* aptLog;
  } cases[] = {
      {"test", 0, nullptr, 0, "apt-get update\napt-get install -y cmake libgtest-dev\n"},
      {"game", 0, nullptr, 0, "apt-get update\napt-get install -y cmake\n"},
      {"bench", 0, nullptr, 0, "apt-get update\napt-get install -y cmake libbenchmark-dev\n"},
      {"fuzz", 0, nullptr, 0, "apt-get update\napt-get install -y cmake clang\n"},
      {"web", 0, nullptr, 0, "apt-get update\napt-get install -y --no-install-recommends cmake emscripten\n"},
      {"test", 1000, "exec \"$@\"", 0, "apt-get update\napt-get install -y cmake libgtest-dev\n"},
      {"test", 1000, "exit 1", 1, ""},  // sudo refused: the command to run as root instead
  };
  for (const auto& c : cases) {
    fs::remove(dir / "apt.log");
    fs::remove(bin / "sudo");
    // The list spans several sets, so each log shows the choice made: with clang missing
    // throughout, only the fuzz case installs it.
    Machine("cmake libgtest-dev libbenchmark-dev clang emscripten", c.uid);
    if (c.sudo) Tool("sudo", c.sudo);
    const Result r = Run(c.set);
    EXPECT_EQ(r.code, c.code) << c.set << " " << c.uid << ": " << r.err;
    EXPECT_EQ(AptLog(), c.aptLog) << c.set << " " << c.uid;
    if (c.code != 0) {
      // The fixed package names fit because the only failing case uses the test set.
      EXPECT_NE(r.err.find("apt-get install -y cmake libgtest-dev"), std::string::npos) << r.err;
    }
  }
}

TEST_F(SetupScriptTest, AnUnknownSetIsAUsageError) {
  // Root with nothing missing leaves the argument as the only reason to fail.
  Machine("", 0);
  for (const char* set : {"", "player", "game test"}) {
    const Result r = Run(set);
    EXPECT_EQ(r.code, 2) << set;
    EXPECT_NE(r.err.find("usage: tools/setup.sh game|test|bench"), std::string::npos) << r.err;
  }
}
