/*
 * Checks that a data folder has one holder at a time, first with lock objects in this process and
 * then with two real games. The lock ends with its holder: destroying the object or killing the
 * process frees the folder for the next. RunningGame starts a game in the background and kills it
 * in its destructor, so a failed assertion leaves no process behind. The second game may start
 * only when the first one's log file exists, as before that the lock may not be held yet.
 */
#include "app/data_folder_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/exe_runner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using app::DataFolderLock;
using exetest::ExecutableTest;
using exetest::ExeResult;

TEST_F(ExecutableTest, OneLockPerDataFolderTillItsHolderLetsGo) {
  // Neither of the two folders exists yet, so Take has to make both.
  const fs::path folder = dir / "new" / "data";
  std::string error;
  // On the heap, so that reset() can end this lock while the second object lives on.
  auto first = std::make_unique<DataFolderLock>();
  ASSERT_EQ(first->Take(folder.string(), &error), DataFolderLock::Result::Held) << error;
  EXPECT_TRUE(fs::is_directory(folder));
  DataFolderLock second;
  EXPECT_EQ(second.Take(folder.string(), &error), DataFolderLock::Result::Busy);
  EXPECT_FALSE(second.held());
  first.reset();
  EXPECT_EQ(second.Take(folder.string(), &error), DataFolderLock::Result::Held) << error;

  Write("plain", "not a folder");
  DataFolderLock onAFile;
  // A file stands where the folder should be. That is Unavailable and not Busy, since waiting for
  // another holder would not help.
  EXPECT_EQ(onAFile.Take((dir / "plain").string(), &error), DataFolderLock::Result::Unavailable);
  EXPECT_NE(error.find("plain/prefs.lock"), std::string::npos) << error;
}

// A game left running on the folder: started apart from the test, so it can be killed.
struct RunningGame {
  pid_t pid = -1;
  explicit RunningGame(const fs::path& data) {
    std::vector<std::string> args = {ROVER_EXE, "--headless", "--seconds", "100000", "--data-dir", data.string()};
    // posix_spawn takes arrays of char pointers closed by a null. They point into the strings of
    // args and env, so those vectors must be filled before and stay unchanged until the call.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    // The first argument is used as a path, without a search through PATH. After a failure pid may
    // be undefined, so it is set back to -1.
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
  }
  // Killed without any chance to clean up, as a crash or `kill -9` would end it.
  int Kill() {
    // kill with pid -1 would signal every process this user may signal, so a game that never
    // started or was already waited for stops here.
    if (pid < 0) return -1;
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the process is really gone, so its lock is free when the next game starts.
    waitpid(pid, &status, 0);
    pid = -1;
    // Gives 9 after SIGKILL, or 0 if the game had already ended by itself.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  ~RunningGame() { Kill(); }
};

TEST_F(ExecutableTest, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstIsKilled) {
  const fs::path data = dir / "data";
  RunningGame first(data);
  ASSERT_GT(first.pid, 0);
  // The log file is opened only once the lock is held.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(data / "rover.log") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(data / "rover.log")) << "the first game never started";

  ExeResult second = Exec("--headless --seconds 1", "", data);
  EXPECT_EQ(second.code, 1);
  EXPECT_EQ(second.err, "rover: another game is running on " + data.string() + "\n");
  EXPECT_EQ(second.out, "") << "the second game ran frames";

  EXPECT_EQ(first.Kill(), SIGKILL);
  second = Exec("--headless --seconds 1", "", data);
  EXPECT_EQ(second.code, 0) << second.err;
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
}

}  // namespace
