// The game killed with SIGKILL at random moments and right at its saves. After every kill the
// store passes the integrity check, holds exactly the rows of one complete save of the same
// session played without a kill (or nothing yet), and the game starts on it again and loads it.
//
// The session is the build-and-sell replay: mining, handing resources to the generators, a
// build paid in coal and five batteries sold, so the saves carry money together with the mine
// and the cargo that paid it. The uninterrupted run is recorded commit by commit: a reader holds
// the store from before the first save, so that no commit is copied into the file and the -wal
// file keeps the pages of every one of them.
//
// ROVER_KILLS sets the number of kills (a few by default, for ./test); ROVER_KILL_SEED repeats
// the moments of an earlier run, whose seed the test prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/save_keys.h"
#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Rows = std::map<std::string, std::string>;  // key: "kind value"

constexpr const char* kSaveLine = "Saving data...";

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a tool finds in a store: whether it is intact, and its rows without the time of leaving,
// which is the wall clock's.
struct StoreState {
  bool intact = true;
  std::string problem;
  Rows rows;
  std::string leftAt;  // the time of leaving
};

StoreState Broken(std::string problem) {
  StoreState state;
  state.intact = false;
  state.problem = std::move(problem);
  return state;
}

StoreState ReadStore(const fs::path& db) {
  StoreState state;
  if (!fs::exists(db)) return state;  // killed before the store was made
  sqlite3* c = nullptr;
  if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state = Broken(std::string("cannot be opened: ") + sqlite3_errmsg(c));
    sqlite3_close(c);
    return state;
  }
  auto query = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(c, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(c));
  };
  auto text = [](sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
  };
  std::string check;
  std::string error = query("PRAGMA integrity_check", [&](sqlite3_stmt* s) { check += text(s, 0); });
  if (!error.empty() || check != "ok") {
    state = Broken("integrity_check: " + (error.empty() ? check : error));
  } else {
    int tables = 0;
    query("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
    if (tables == 1)
      error = query("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        if (text(s, 0) == game::keys::kLastLogIn.name)
          state.leftAt = text(s, 2);
        else
          state.rows[text(s, 0)] = text(s, 1) + " " + text(s, 2);
      });
    if (!error.empty()) state = Broken(error);
  }
  sqlite3_close(c);
  return state;
}

// The game as a child process, its terminal's error stream read line by line.
class Game {
 public:
  explicit Game(const std::vector<std::string>& args) {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 2);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      // A killed process cannot be checked for leaks; the sanitizers' other checks stay on.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      std::vector<char*> argv{const_cast<char*>(ROVER_EXE)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(ROVER_EXE, argv.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (fd_ >= 0) close(fd_);
  }

  // The next line the game writes; empty when it has closed the stream (ended).
  std::optional<std::string> NextLine() {
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        output_ += line + "\n";
        return line;
      }
      char chunk[4096];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void Kill() { kill(pid_, SIGKILL); }
  // The wait status; the rest of the output is read first, so the game never waits on a full pipe.
  int Wait() {
    while (NextLine()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string buffer_, output_;
};

std::vector<std::string> SessionArgs(const fs::path& data) {
  return {"--headless", "--data-dir", data.string(), "--replay", ROVER_SOURCE_DIR "/docs/replays/build-and-sell.replay",
          "--set", "tutorial.stage=7", "--verbose"};
}

std::uint32_t Be32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The uninterrupted session: the store's rows after each of its commits, in order.
struct Reference {
  std::vector<Rows> states;
  int saves = 0;  // the game's save lines
  int leavingTimes = 0;  // commits of the time of leaving alone
  double seconds = 0;  // wall time of the run
};

Reference Record(const fs::path& data) {
  Reference ref;
  const fs::path db = data / "prefs.sqlite";
  fs::create_directories(data);
  EXPECT_TRUE(eng::OpenPrefStore(db.string())->values().empty());  // the empty store the game would make
  // Read before the reader opens: closing any other descriptor of the file would drop its locks.
  const std::string base = ReadBytes(db);
  sqlite3* reader = nullptr;
  EXPECT_EQ(sqlite3_open(db.c_str(), &reader), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto start = Clock::now();
  {
    Game game(SessionArgs(data));
    while (auto line = game.NextLine()) ref.saves += *line == kSaveLine;
    const int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.output();
  }
  ref.seconds = std::chrono::duration<double>(Clock::now() - start).count();

  // Every frame of the log up to a commit frame, applied to the file as it was before the run.
  const std::string log = ReadBytes(data / "prefs.sqlite-wal");
  EXPECT_GE(log.size(), 32u) << "the log holds every commit";
  const auto* w = reinterpret_cast<const unsigned char*>(log.data());
  const std::size_t pageSize = log.size() >= 32 ? Be32(w + 8) : 0;
  std::string image = base, leftAt;
  const fs::path stateFile = data / "state.sqlite";
  for (std::size_t at = 32; pageSize > 0 && at + 24 + pageSize <= log.size(); at += 24 + pageSize) {
    const unsigned char* frame = w + at;
    if (Be32(frame + 8) != Be32(w + 16) || Be32(frame + 12) != Be32(w + 20)) break;  // salts of an older log
    const std::size_t page = Be32(frame) - 1;
    if (image.size() < (page + 1) * pageSize) image.resize((page + 1) * pageSize);
    image.replace(page * pageSize, pageSize, log, at + 24, pageSize);
    if (const std::uint32_t pages = Be32(frame + 4); pages != 0) {
      image.resize(pages * pageSize);
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(stateFile.string() + suffix);
      std::ofstream(stateFile, std::ios::binary) << image;
      StoreState state = ReadStore(stateFile);
      EXPECT_TRUE(state.intact) << state.problem;
      ref.leavingTimes += !ref.states.empty() && state.rows == ref.states.back() && state.leftAt != leftAt;
      leftAt = state.leftAt;
      ref.states.push_back(std::move(state.rows));
    }
  }
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  return ref;
}

std::string Describe(const Rows& rows, const Rows& nearest) {
  std::string out;
  for (const auto& [key, value] : rows) {
    auto it = nearest.find(key);
    if (it == nearest.end() || it->second != value)
      out += "  " + key + " = " + value.substr(0, 60) + " (the nearest save: " +
             (it == nearest.end() ? std::string("none") : it->second.substr(0, 60)) + ")\n";
  }
  for (const auto& [key, value] : nearest)
    if (!rows.count(key)) out += "  " + key + " missing (the nearest save: " + value.substr(0, 60) + ")\n";
  return out;
}

int Differences(const Rows& a, const Rows& b) {
  int n = 0;
  for (const auto& [key, value] : a) n += !b.count(key) || b.at(key) != value;
  for (const auto& [key, value] : b) n += !a.count(key);
  return n;
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

struct KillTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rover_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(KillTest, EveryKillLeavesOneCompleteSaveThatTheGameStartsOn) {
  const int kills = EnvInt("ROVER_KILLS", 8);
  const unsigned seed = static_cast<unsigned>(EnvInt("ROVER_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
  std::printf("kill test: %d kills, seed %u (ROVER_KILL_SEED=%u repeats its moments)\n", kills, seed, seed);
  std::mt19937 random(seed);

  const Reference ref = Record(dir / "reference");
  ASSERT_FALSE(HasFailure());
  ASSERT_GE(ref.saves, 10) << "the session saves often";
  // Every commit is one whole save, or the time of leaving alone: no value of play is ever written on
  // its own between two saves.
  ASSERT_EQ(ref.states.size(), static_cast<std::size_t>(ref.saves + ref.leavingTimes))
      << "commits that are neither a save nor the time of leaving: values of play written on their own";
  // Holding the file back changes nothing of what is stored: a plain run ends in the last save.
  {
    const fs::path plain = dir / "plain";
    Game game(SessionArgs(plain));
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.output();
    const StoreState end = ReadStore(plain / "prefs.sqlite");
    ASSERT_TRUE(end.intact) << end.problem;
    ASSERT_EQ(end.rows, ref.states.back()) << Describe(end.rows, ref.states.back());
  }

  int killed = 0, atSaves = 0, beforeItsCommit = 0, endedFirst = 0, corrupt = 0, mixed = 0, restartFailures = 0;
  std::vector<int> seen(ref.states.size() + 1, 0);
  const fs::path data = dir / "data", copy = dir / "copy";
  for (int i = 0; i < kills; ++i) {
    fs::remove_all(data);
    // Half of the kills come right after a save line, within the time a save takes (its commit
    // and the copy into the file); the others at any moment of the run.
    const bool atSave = i % 2 == 0;
    const int save = std::uniform_int_distribution<int>(1, ref.saves)(random);
    const auto delay = atSave ? std::chrono::microseconds(std::uniform_int_distribution<int>(0, 10000)(random))
                              : std::chrono::microseconds(std::uniform_int_distribution<int>(0, static_cast<int>(ref.seconds * 0.9e6))(random));
    int savesSeen = 0;
    int status = 0;
    {
      Game game(SessionArgs(data));
      if (atSave) {
        while (savesSeen < save) {
          const auto line = game.NextLine();
          if (!line) break;
          savesSeen += *line == kSaveLine;
        }
      }
      std::this_thread::sleep_for(delay);
      game.Kill();
      status = game.Wait();
    }
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ++endedFirst;  // the run was over before the kill
      continue;
    }
    ++killed;
    atSaves += atSave;

    // What the kill left, looked at in a copy: a tool opening it replays its log.
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      if (fs::exists(data / ("prefs.sqlite" + std::string(suffix))))
        fs::copy_file(data / ("prefs.sqlite" + std::string(suffix)), copy / ("prefs.sqlite" + std::string(suffix)));
    const StoreState left = ReadStore(copy / "prefs.sqlite");
    if (!left.intact) {
      ++corrupt;
      ADD_FAILURE() << "kill " << i << ": the store is corrupt: " << left.problem;
      continue;
    }
    // 0: no save yet; n: the n-th commit. Play may stand still between saves, so a state can be
    // that of several commits; the latest is taken.
    std::size_t match = 0;
    if (!left.rows.empty()) {
      for (std::size_t s = 0; s < ref.states.size(); ++s)
        if (ref.states[s] == left.rows) match = s + 1;
      if (match == 0) {
        ++mixed;
        std::size_t nearest = 0;
        for (std::size_t s = 1; s < ref.states.size(); ++s)
          if (Differences(left.rows, ref.states[s]) < Differences(left.rows, ref.states[nearest])) nearest = s;
        ADD_FAILURE() << "kill " << i << ": the store holds no moment of play:\n" << Describe(left.rows, ref.states[nearest]);
        continue;
      }
    }
    ++seen[match];
    if (atSave) {
      // The kill came after the save line: what is stored is that save, or the one before it
      // when the kill came before its commit; never an older one.
      EXPECT_GE(match + 1, static_cast<std::size_t>(save)) << "kill " << i << " after save line " << save << " left commit " << match;
      beforeItsCommit += match < static_cast<std::size_t>(save) && ref.states[save - 1] != left.rows;
    }

    // The game starts on what the kill left, loads it and keeps it, without a word; only a kill
    // between making the file and writing its first page leaves an empty file, which it names.
    std::error_code ec;
    const bool emptyFile = fs::file_size(data / "prefs.sqlite", ec) == 0 && !ec;
    Game restart({"--headless", "--data-dir", data.string(), "--seconds", "0.5"});
    const int restartStatus = restart.Wait();
    std::string said = restart.output();
    if (emptyFile && said.find("is empty (0 bytes)") != std::string::npos && said.find('\n') + 1 == said.size()) said.clear();
    const StoreState after = ReadStore(data / "prefs.sqlite");
    bool setAside = false;
    for (const auto& e : fs::directory_iterator(data)) {
      const std::string name = e.path().filename().string();
      setAside = setAside || name.find(".damaged-") != std::string::npos || name.find(".foreign-") != std::string::npos;
    }
    const bool moneyKept = !left.rows.count("Money") || (after.rows.count("Money") && after.rows.at("Money") == left.rows.at("Money"));
    if (!WIFEXITED(restartStatus) || WEXITSTATUS(restartStatus) != 0 || !said.empty() || !after.intact ||
        setAside || !moneyKept) {
      ++restartFailures;
      ADD_FAILURE() << "kill " << i << ": the game did not start cleanly on the store it left (status " << restartStatus
                    << ", " << (after.intact ? "intact" : after.problem) << (setAside ? ", a file set aside" : "")
                    << (moneyKept ? "" : ", the money changed") << "):\n"
                    << restart.output();
    }
  }

  std::string spread;
  for (std::size_t s = 0; s < seen.size(); ++s) spread += (s ? " " : "") + std::to_string(seen[s]);
  std::printf(
      "kill test: kills=%d (%d right after a save line, %d of them before its commit), ended before the kill=%d, "
      "corrupt stores=%d, mixed states=%d, failed restarts=%d\nkill test: stores left holding no save, save 1..%zu: %s\n",
      killed, atSaves, beforeItsCommit, endedFirst, corrupt, mixed, restartFailures, ref.states.size(), spread.c_str());
  EXPECT_GT(killed, kills / 2) << "most runs are killed before they end";
}

}  // namespace
