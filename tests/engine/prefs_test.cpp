/*
 * Checks a store of typed key-value preferences through its SQLite-backed and in-memory forms. The
 * file tests work in a fresh temporary folder: they open a store, write single values or whole
 * transactions, then compare what the store reports with what a reopened store, a direct SQL query
 * or a copy of the file shows. Log lines are captured beside this, because how often a failure is
 * announced is part of the behaviour under test. Order matters in most bodies: a scope closes the
 * store before the file is reopened, and a log capture counts just what happens during its life.
 * Tests that need a kill or a file size limit do that work in a forked child and judge it from the
 * parent.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/other_user.h"
#include "engine/raw_store.h"
#include "engine/sqlite_pref_store.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using testfs::Rows;

using testfs::Raw;
using testfs::ReadFile;
using testfs::WriteFile;

class SqlitePrefs : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/prefs_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/prefs.sqlite";
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::unique_ptr<PrefStore> Open() { return OpenPrefStore(path_); }
  // Opening can fall back to a memory store, which would satisfy many value checks without
  // touching the file. Tests about the file therefore assert the concrete type first.
  static bool IsSqlite(const PrefStore& s) { return dynamic_cast<const SqlitePrefStore*>(&s) != nullptr; }

  std::string dir_, path_;
};

TEST_F(SqlitePrefs, ValuesOfEveryKindSurviveReopeningAndReadNaturallyInTheFile) {
  LogCapture log;
  std::map<std::string, PrefValue> written;
  {
    auto s = Open();
    ASSERT_TRUE(IsSqlite(*s));
    s->SetInt("Money", 1234);
    s->SetInt("Min", INT_MIN);
    s->SetInt("Max", INT_MAX);
    // 0.1f is not exactly 0.1: widened to double it is 0.10000000149.... The row check further
    // down expects the text 0.1, so the stored number must be the short decimal, which still has
    // to read back as the same float.
    s->SetFloat("Tenth", 0.1f);
    s->SetFloat("Third", 1 / 3.f);
    s->SetFloat("Tiny", -1e-7f);
    s->SetFloat("Huge", FLT_MAX);
    s->SetFloat("Inf", std::numeric_limits<float>::infinity());
    s->SetString("LastLogIn", "2026-12-01 10:00:00");
    s->SetString("Empty", "");
    s->SetString("Unicode", "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93");
    // The length is passed explicitly because construction from a plain literal would stop at the
    // embedded NUL and store just "a".
    s->SetString("Nul", std::string("a\0b", 3));
    EXPECT_TRUE(s->Transaction([&] {
      s->SetString("Layout0", std::string(100000, 'x'));
      s->SetInt("Money", 99);
    }));
    // A copy that outlives the store, taken after the transaction, so it holds Money as 99 and no
    // longer as 1234.
    written = s->values();
  }
  auto s = Open();
  ASSERT_TRUE(IsSqlite(*s));
  // Comparing the variants checks the kind as well as the value: an int that came back as an equal
  // float would fail here.
  EXPECT_EQ(s->values(), written);
  EXPECT_EQ(s->GetInt("Money"), 99);
  EXPECT_EQ(s->GetFloat("Tenth"), 0.1f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.lines().empty() ? "" : log.lines()[0].text);

  EXPECT_EQ(Raw(path_, "SELECT kind, typeof(value), CAST(value AS TEXT) FROM prefs WHERE key = 'Tenth'"),
            (Rows{{"float", "real", "0.1"}}));
  EXPECT_EQ(Raw(path_, "SELECT kind, typeof(value), value FROM prefs WHERE key IN ('Money', 'LastLogIn') ORDER BY key"),
            (Rows{{"string", "text", "2026-12-01 10:00:00"}, {"int", "integer", "99"}}));
  // WAL mode is recorded in the database file itself, so a separate connection sees it too.
  EXPECT_EQ(Raw(path_, "PRAGMA journal_mode"), (Rows{{"wal"}}));
  EXPECT_EQ(Raw(path_, "SELECT name FROM sqlite_master WHERE type = 'table'"), (Rows{{"prefs"}}));
}

// Each text serves once as a key and once as a value, paired from opposite ends of the list: with
// ten texts, number 0 holds number 9 and number 9 holds number 0.
TEST_F(SqlitePrefs, KeysAndValuesThatLookLikeSqlRoundTripUnchanged) {
  const std::vector<std::string> texts = {
      "it's", "\"quoted\"", "'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs; --", "%_*?", "a\nb\tc",
      "Upgrade Drill", "", std::string("nul\0inside", 10), "\xe3\x82\xad\xe3\x83\xbc",
  };
  {
    auto s = Open();
    for (std::size_t i = 0; i < texts.size(); ++i) s->SetString(texts[i], texts[texts.size() - 1 - i]);
    // Pasted into the statement as text, this key would make the condition true for each row and
    // empty the table. The size check after reopening shows that no row went.
    s->DeleteKey("' OR 1=1; --");  // matches nothing
  }
  auto s = Open();
  ASSERT_EQ(s->values().size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(s->GetString(texts[i], "missing"), texts[texts.size() - 1 - i]);
  EXPECT_EQ(Raw(path_, "SELECT count(*) FROM prefs"), (Rows{{std::to_string(texts.size())}}));
}

// A save leaves out a value the store already holds. Each change here must still reach the file on
// the very next save, as the row a write of the value from scratch gives.
TEST_F(SqlitePrefs, ASaveWritesEveryValueTheFileDoesNotHoldInTheFormAWriteGivesIt) {
  using Script = std::function<void(PrefStore&)>;
  // One case is a history of the key "k" in up to three steps: an earlier run, a direct change to
  // the file, then the save under test. An empty `before` or a null `storedSql` skips that step.
  struct Case {
    const char* name;
    Script before;           // saved in an earlier run
    const char* storedSql;   // then put into the file by another writer, or null
    Script save;             // the next save, in a new run
    PrefValue expected;      // what "k" holds after it
  };
  // Relies on the trigger that the case loop installs, which refuses the key "Poison". The case
  // using this then saves 7, the value the failed save got as far as. A store that still took 7
  // for the stored value would skip that write and leave 5 in the file.
  const auto failedSave = [](PrefStore& s) {
    s.SetInt("k", 5);
    // The save fails on its last write; "k" must be 5 again in memory and in the file.
    EXPECT_FALSE(s.Transaction([&] {
      s.SetInt("k", 6);
      s.SetInt("k", 7);
      s.SetInt("Poison", 1);
    }));
    EXPECT_EQ(s.GetInt("k"), 5);
  };
  // The pairs are values that a loose comparison calls equal: 1 and 1.f differ just in kind, "3"
  // and 3 in type, and 0.f == -0.f holds although the sign differs. The last two cases start from
  // rows whose number equals the float being set but is stored in another form than the store's
  // own write gives.
  const Case cases[] = {
      {"a whole number set as the same number as a float", [](PrefStore& s) { s.SetInt("k", 1); }, nullptr,
       [](PrefStore& s) { s.SetFloat("k", 1.f); }, 1.f},
      {"a float set as the same whole number", [](PrefStore& s) { s.SetFloat("k", 2.f); }, nullptr,
       [](PrefStore& s) { s.SetInt("k", 2); }, 2},
      {"a text set as the number it spells", [](PrefStore& s) { s.SetString("k", "3"); }, nullptr,
       [](PrefStore& s) { s.SetInt("k", 3); }, 3},
      {"a number set as the text that spells it", [](PrefStore& s) { s.SetInt("k", 3); }, nullptr,
       [](PrefStore& s) { s.SetString("k", "3"); }, std::string("3")},
      {"zero set as minus zero", [](PrefStore& s) { s.SetFloat("k", 0.f); }, nullptr,
       [](PrefStore& s) { s.SetFloat("k", -0.f); }, -0.f},
      {"deleted earlier in the save and set back", [](PrefStore& s) { s.SetInt("k", 5); }, nullptr,
       [](PrefStore& s) {
         // The value being set equals the one from before the save, but the row is already gone at
         // this point, so leaving out the write would lose the key.
         s.DeleteKey("k");
         s.SetInt("k", 5);
       },
       5},
      {"every key deleted earlier in the save and set back", [](PrefStore& s) { s.SetInt("k", 5); }, nullptr,
       [](PrefStore& s) {
         s.DeleteAll();
         s.SetInt("k", 5);
       },
       5},
      {"set to what a failed save tried", failedSave, nullptr, [](PrefStore& s) { s.SetInt("k", 7); }, 7},
      {"a float stored as its exact double", {},
       "INSERT INTO prefs VALUES('k', 'float', 0.100000001490116119384765625)",
       [](PrefStore& s) { s.SetFloat("k", 0.1f); }, 0.1f},
      {"a float stored as a whole number", {}, "INSERT INTO prefs VALUES('k', 'float', 2)",
       [](PrefStore& s) { s.SetFloat("k", 2.f); }, 2.f},
  };
  // typeof and quote expose the storage form as well as the number, so an integer 2 and a real 2.0
  // in the same column do not compare equal.
  const std::string rowSql = "SELECT kind, typeof(value), quote(value) FROM prefs WHERE key = 'k'";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture runs once for the whole test, so each case replaces its folder by hand. This
    // also changes path_, and the framework's own teardown removes the folder of the last case.
    TearDown();
    SetUp();
    {
      auto s = Open();
      ASSERT_TRUE(IsSqlite(*s));
      // The trigger can be created only after Open has made the table. It is part of the file, so
      // it also stays in force for the later save.
      Raw(path_, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Poison' BEGIN SELECT RAISE(ABORT, 'refused'); END");
      LogCapture log;
      // Calling an empty std::function throws, hence the test; the cases that start from raw SQL
      // have no `before`.
      if (c.before) c.before(*s);
    }
    // Runs while no store is open, so the next Open loads this row as existing content.
    if (c.storedSql) Raw(path_, c.storedSql);
    {
      auto s = Open();
      EXPECT_TRUE(s->Transaction([&] {
        s->SetInt("other", 1);  // the save has something else to store too
        c.save(*s);
      }));
    }
    // The row a write from scratch gives.
    const std::string reference = dir_ + "/reference.sqlite";
    {
      // A second, new file has never held "k", so the write there cannot be left out and its row
      // can serve as the model.
      auto r = OpenPrefStore(reference);
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // if constexpr is needed because the lambda is compiled once per kind, and a call such
            // as SetInt with a string would not compile.
            if constexpr (std::is_same_v<T, int>) r->SetInt("k", v);
            if constexpr (std::is_same_v<T, float>) r->SetFloat("k", v);
            if constexpr (std::is_same_v<T, std::string>) r->SetString("k", v);
          },
          c.expected);
    }
    EXPECT_EQ(Raw(path_, rowSql), Raw(reference, rowSql));
    // Held by value and not by reference, since the temporary store is gone at the end of this
    // statement.
    const auto reopened = Open()->values();
    const auto k = reopened.find("k");
    ASSERT_NE(k, reopened.end());
    ASSERT_EQ(k->second.index(), c.expected.index());
    // -0.f == 0.f is true, so the equality check below would accept a lost sign.
    if (const float* f = std::get_if<float>(&c.expected)) {
      EXPECT_EQ(std::signbit(std::get<float>(k->second)), std::signbit(*f));
    }
    EXPECT_EQ(k->second, c.expected);
  }
}

// The same scripts against the memory store and the file store give the same values and results.
TEST_F(SqlitePrefs, MemoryStoreBehavesLikeTheFileStore) {
  // `run` gets one store at a time and records what it observed as ints. No fixed answers are
  // listed: the test demands that both stores give the same record and end with the same values.
  struct Case {
    const char* name;
    std::function<void(PrefStore&, std::vector<int>&)> run;
  };
  const std::vector<Case> cases = {
      {"kinds, overwrite with another kind, reads of the wrong kind",
       [](PrefStore& s, std::vector<int>& seen) {
         s.SetInt("a", 1);
         s.SetFloat("a", 2.5f);
         s.SetString("b", "x");
         s.SetInt("c", -7);
         // Results are squeezed into ints so that one vector can hold them: the float 2.5 becomes
         // 25, a string becomes its length and a bool becomes 0 or 1.
         seen = {s.GetInt("a", 42), static_cast<int>(s.GetFloat("a") * 10), s.GetInt("b", 5), s.GetInt("c"),
                 static_cast<int>(s.GetFloat("c", 3)), static_cast<int>(s.GetString("c", "zz").size()),
                 s.HasKey("b"), s.HasKey("nope")};
       }},
      {"delete one key, delete a missing key",
       [](PrefStore& s, std::vector<int>& seen) {
         s.SetInt("a", 1);
         s.SetInt("b", 2);
         s.DeleteKey("a");
         s.DeleteKey("nope");
         seen = {s.GetInt("a", -1), s.HasKey("a")};
       }},
      {"delete all, then write",
       [](PrefStore& s, std::vector<int>&) {
         s.SetInt("a", 1);
         s.SetString("b", "2");
         s.DeleteAll();
         s.SetString("z", "after");
       }},
      {"nested transactions join the outer one",
       [](PrefStore& s, std::vector<int>& seen) {
         s.SetInt("a", 1);
         bool inner = false;
         const bool outer = s.Transaction([&] {
           s.SetInt("b", 2);
           inner = s.Transaction([&] {
             s.DeleteKey("a");
             s.SetFloat("c", 0.5f);
           });
           // Taken after the inner transaction has returned but while the outer one still runs, to
           // show whether ending the inner one closes both.
           seen.push_back(s.inTransaction());
           s.SetString("d", "x");
         });
         seen.push_back(inner);
         seen.push_back(outer);
         seen.push_back(s.inTransaction());
       }},
      {"delete all inside a transaction",
       [](PrefStore& s, std::vector<int>& seen) {
         s.SetInt("a", 1);
         seen.push_back(s.Transaction([&] {
           s.DeleteAll();
           s.SetInt("b", 2);
         }));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove(path_, ec);
    MemoryPrefStore memory;
    std::vector<int> memorySeen, fileSeen;
    c.run(memory, memorySeen);
    {
      auto file = Open();
      c.run(*file, fileSeen);
      EXPECT_EQ(file->values(), memory.values());
    }
    EXPECT_EQ(fileSeen, memorySeen);
    // The store of the scope above is closed by now, so this compares what reached the file, where
    // the check inside the scope compared the live store.
    EXPECT_EQ(Open()->values(), memory.values());
  }
}

// The child commits a first generation, then stops inside the transaction that writes the second
// and is killed there. The parent must find the first generation whole, with no trace of the
// second.
TEST_F(SqlitePrefs, TransactionKilledInTheMiddleLeavesTheLastCommit) {
  constexpr int kKeys = 3000;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Forking comes before any store is opened because a SQLite connection must not be carried
  // across a fork.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The database is opened only here, after the fork.
    close(fds[0]);
    LogCapture quiet;
    auto s = OpenPrefStore(path_);
    const std::string padding(1000, 'p');
    // This transaction commits 3000 keys plus "generation" and "ratio", which gives the 3002
    // values the parent counts.
    s->Transaction([&] {
      for (int i = 0; i < kKeys; ++i) s->SetString("k" + std::to_string(i), "gen1-" + std::to_string(i));
      s->SetInt("generation", 1);
      s->SetFloat("ratio", 1.5f);
    });
    // Makes each sort of change that would have to be undone: longer values over old ones (about 3
    // MB in total), a deleted key and 3000 new keys.
    s->Transaction([&] {
      for (int i = 0; i < kKeys; ++i) s->SetString("k" + std::to_string(i), "gen2-" + std::to_string(i) + padding);
      s->SetInt("generation", 2);
      s->DeleteKey("ratio");
      for (int i = 0; i < kKeys; ++i) s->SetInt("extra" + std::to_string(i), i);
      // The byte is sent from inside the transaction body, so once the parent reads it, the
      // changes above have been made and the commit has not begun.
      const char c = 'x';
      if (write(fds[1], &c, 1) != 1) _exit(2);
      // Never returning from the body is what keeps the commit from happening before the kill.
      for (;;) pause();
    });
    _exit(1);
  }
  // The parent has to give up its own write end. Otherwise a child that died early would leave the
  // read below waiting for ever; this way it returns 0.
  close(fds[1]);
  char c = 0;
  const ssize_t got = read(fds[0], &c, 1);
  close(fds[0]);
  // The child is killed and reaped before the assertions, so a failed one does not leave it paused
  // in the background.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(got, 1) << "the child did not reach the middle of its transaction";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  LogCapture log;
  auto s = Open();
  ASSERT_TRUE(IsSqlite(*s));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(s->GetInt("generation"), 1);
  EXPECT_EQ(s->GetFloat("ratio"), 1.5f);
  EXPECT_EQ(s->values().size(), static_cast<std::size_t>(kKeys + 2));
  for (int i = 0; i < kKeys; ++i) ASSERT_EQ(s->GetString("k" + std::to_string(i)), "gen1-" + std::to_string(i));
  EXPECT_EQ(Raw(path_, "PRAGMA integrity_check"), (Rows{{"ok"}}));
}

TEST_F(SqlitePrefs, TheFileAloneHoldsEverySaveWhileTheStoreIsOpen) {
  auto s = Open();
  ASSERT_TRUE(IsSqlite(*s));
  // A copy of the one file, taken during play as a backup would be.
  const std::string copy = dir_ + "/backup.sqlite";
  // Copies just the main file, without its -wal, so the query sees only what has been moved out of
  // the log. WaitForCopy has to come first because that move can still be running after a commit
  // returns. The old copy is removed because copy_file fails when the target exists.
  auto rowsOfACopy = [&](const std::string& sql) {
    dynamic_cast<SqlitePrefStore&>(*s).WaitForCopy();
    fs::remove(copy);
    fs::copy_file(path_, copy);
    return Raw(copy, sql);
  };
  ASSERT_TRUE(s->Transaction([&] {
    for (int i = 0; i < 200; ++i) s->SetString("Mine " + std::to_string(i), std::string(2000, 'a' + i % 26));
    s->SetInt("Coal", 7);
  }));
  // 200 values of 2000 characters make 400000.
  EXPECT_EQ(rowsOfACopy("SELECT count(*), sum(length(value)) FROM prefs WHERE key LIKE 'Mine %'"),
            (Rows{{"200", "400000"}}));
  s->SetInt("Coal", 8);  // a single write outside a save
  ASSERT_TRUE(s->Transaction([&] { s->DeleteKey("Mine 0"); }));
  EXPECT_EQ(rowsOfACopy("SELECT value FROM prefs WHERE key = 'Coal'"), (Rows{{"8"}}));
  EXPECT_EQ(rowsOfACopy("SELECT count(*) FROM prefs WHERE key = 'Mine 0'"), (Rows{{"0"}}));
  EXPECT_EQ(Raw(copy, "PRAGMA integrity_check"), (Rows{{"ok"}}));
}

// Saves made faster than they are copied into the file: each commit lands while the copy of
// the ones before runs, and no save is lost or mixed with another.
TEST_F(SqlitePrefs, SavesInARowWhileTheFileIsBeingCopiedToEndInTheLastOne) {
  const std::string copy = dir_ + "/backup.sqlite";
  auto copyOfTheFile = [&] {
    fs::remove(copy);
    fs::copy_file(path_, copy);
  };
  // Each save rewrites the same 150 keys with one letter, 'a' + save % 26. Rows from two
  // neighbouring saves would therefore show two letters.
  constexpr int kSaves = 40, kKeys = 150;
  {
    auto s = Open();
    ASSERT_TRUE(IsSqlite(*s));
    auto& store = dynamic_cast<SqlitePrefStore&>(*s);
    for (int save = 1; save <= kSaves; ++save) {
      ASSERT_TRUE(s->Transaction([&] {
        for (int k = 0; k < kKeys; ++k) s->SetString("Mine " + std::to_string(k), std::string(2000, 'a' + save % 26));
        s->SetInt("Save", save);
      }));
      // The one wait within the loop; the other saves follow each other without a pause, so that
      // commits can overtake the copying.
      if (save == kSaves / 2) {
        store.WaitForCopy();
        copyOfTheFile();
        EXPECT_EQ(Raw(copy, "SELECT value FROM prefs WHERE key = 'Save'"), (Rows{{std::to_string(save)}}));
      }
    }
    store.WaitForCopy();
    copyOfTheFile();
    // For save 40 this is 40 % 26 = 14, the letter 'o'. The count below must find it in each of
    // the 150 values.
    const std::string last(1, static_cast<char>('a' + kSaves % 26));
    EXPECT_EQ(Raw(copy, "SELECT value FROM prefs WHERE key = 'Save'"), (Rows{{std::to_string(kSaves)}}));
    EXPECT_EQ(Raw(copy, "SELECT count(*) FROM prefs WHERE value = '" + std::string(2000, last[0]) + "'"),
              (Rows{{std::to_string(kKeys)}}));
    EXPECT_EQ(Raw(copy, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    s->SetInt("Save", kSaves + 1);  // left to the close to copy
  }
  // SQLite copies and deletes the log when the last connection closes. The queries above ran on
  // the backup copy, so no other connection to path_ stands in the way.
  EXPECT_FALSE(fs::exists(path_ + "-wal")) << "closing removes the log";
  EXPECT_FALSE(fs::exists(path_ + "-shm"));
  copyOfTheFile();
  EXPECT_EQ(Raw(copy, "SELECT value FROM prefs WHERE key = 'Save'"), (Rows{{std::to_string(kSaves + 1)}}));
}

// The log is kept from starting over at every save, but not for ever: it stays within a few
// MiB however long the session.
TEST_F(SqlitePrefs, TheLogStaysShortOverManySaves) {
  auto s = Open();
  ASSERT_TRUE(IsSqlite(*s));
  auto& store = dynamic_cast<SqlitePrefStore&>(*s);
  // Keeps the largest size seen, since the log could be long in the middle of the session and
  // short again at the end.
  std::uintmax_t longest = 0;
  for (int save = 1; save <= 40; ++save) {  // 300 KB each
    ASSERT_TRUE(s->Transaction([&] {
      for (int k = 0; k < 150; ++k) s->SetString("Mine " + std::to_string(k), std::string(2000, 'a' + save % 26));
    }));
    store.WaitForCopy();
    longest = std::max(longest, fs::file_size(path_ + "-wal"));
  }
  // 40 saves of 300 KB come to 12 MB, about twice this bound of 6 MiB, so a log that only ever
  // grew would fail.
  EXPECT_LT(longest, std::uintmax_t{6} << 20);
}

// A reader holding an older state keeps a save out of the file (said once, on the saving
// thread); the next save after it lets go brings the file up to date.
TEST_F(SqlitePrefs, ACopyHeldBackByAReaderIsSaidOnceAndMadeByTheNextSave) {
  auto s = Open();
  ASSERT_TRUE(IsSqlite(*s));
  auto& store = dynamic_cast<SqlitePrefStore&>(*s);
  s->SetInt("Money", 1);
  // Puts Money = 1 into the main file before the reader starts; this is the value the held-back
  // file must still show later.
  store.WaitForCopy();
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &reader), SQLITE_OK);
  // BEGIN alone takes no snapshot in SQLite. The SELECT does, and it pins the state with Money = 1
  // until the COMMIT.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  // Three saves are held back in turn, yet the message is expected once. It is not a warning
  // either: the count at the end of the test expects none.
  for (int money = 2; money <= 4; ++money) {
    ASSERT_TRUE(s->Transaction([&] { s->SetInt("Money", money); }));
    store.WaitForCopy();
  }
  EXPECT_EQ(log.CountContaining("the last save is still only in \"" + path_ + "-wal\""), 1);
  const std::string copy = dir_ + "/backup.sqlite";
  fs::copy_file(path_, copy);
  EXPECT_EQ(Raw(copy, "SELECT value FROM prefs WHERE key = 'Money'"), (Rows{{"1"}}));
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);

  // This one save must carry the waiting ones with it, so the file goes from 1 straight to 5.
  ASSERT_TRUE(s->Transaction([&] { s->SetInt("Money", 5); }));
  store.WaitForCopy();
  fs::remove(copy);
  fs::copy_file(path_, copy);
  EXPECT_EQ(Raw(copy, "SELECT value FROM prefs WHERE key = 'Money'"), (Rows{{"5"}}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A save that lands while the copy of the one before it is starting is not held back by
// another connection, and is not said to be: no reader is there.
TEST_F(SqlitePrefs, SavesBackToBackAreNeverSaidToBeHeldBackByAReader) {
  auto s = Open();
  ASSERT_TRUE(IsSqlite(*s));
  auto& store = dynamic_cast<SqlitePrefStore&>(*s);
  LogCapture log;
  // No wait between rounds: over 300 rounds the commits meet the copying at many different
  // moments.
  for (int save = 1; save <= 300; ++save) {
    ASSERT_TRUE(s->Transaction([&] {
      for (int k = 0; k < 20; ++k) s->SetString("Mine " + std::to_string(k), std::string(500, 'a' + save % 26));
      s->SetInt("Save", save);
    }));
    s->SetInt("Coal", save);  // a single write right after the save
  }
  // The last copy has to finish before the log lines are counted.
  store.WaitForCopy();
  EXPECT_EQ(log.CountContaining("is still only in"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Saves `money` into the store at `path` while another connection reads it, so that the save
// stays in the -wal file, and copies the store's files to `to` as a kill at that moment leaves them.
void SaveIntoTheLogAndCopy(const std::string& path, int money, const std::string& to) {
  // An ASSERT that fails here leaves just this function, so callers have to check for a fatal
  // failure themselves.
  auto store = OpenPrefStore(path);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(store->Transaction([&] {
    store->SetInt("Money", money);
    store->SetString("Mine 0", std::string(3000, static_cast<char>('a' + money)));
  }));
  // The files must be copied while the reader and the store are still open. After the COMMIT and
  // the close, the log would be moved into the main file and removed.
  for (const char* suffix : {"", "-wal", "-shm"})
    fs::copy_file(path + suffix, to + suffix, fs::copy_options::overwrite_existing);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
}

// A log is replayed only if it continues exactly the file it lies beside. Coming from the same
// store is not enough: in the third case the file stopped at Money = 1 while the log continues
// from 3, so it is set aside like a stranger's.
TEST_F(SqlitePrefs, ALogBesideTheFileIsReplayedOnlyWhenItIsTheFilesOwn) {
  const std::string other = dir_ + "/other/prefs.sqlite", copy = dir_ + "/copy/prefs.sqlite";
  // The temporary store closes at the end of the statement, which leaves the value in the main
  // file with no log beside it.
  auto saveMoney = [](const std::string& path, int money) { OpenPrefStore(path)->SetInt("Money", money); };
  // The log and its index of `copy`, beside the store under test.
  auto takeLogOfCopy = [&] {
    for (const char* suffix : {"-wal", "-shm"}) fs::copy_file(copy + suffix, path_ + suffix);
  };
  struct Case {
    const char* name;
    std::function<void()> make;
    int money;     // what the store reads
    bool foreign;  // the -wal file is set aside
  };
  // In the first case the main file and its log are copied together, so the 2 that exists just in
  // the log must appear. In the last case there is no main file, and Money reads as the default 0.
  const std::vector<Case> cases = {
      {"its own log, left by a kill before the copy into the file",
       [&] {
         saveMoney(other, 1);
         SaveIntoTheLogAndCopy(other, 2, path_);
       },
       2, false},
      {"the log of another store",
       [&] {
         saveMoney(path_, 1);
         saveMoney(other, 7);
         SaveIntoTheLogAndCopy(other, 8, copy);
         takeLogOfCopy();
       },
       1, true},
      {"the log of a later state, beside an older copy of the file",
       [&] {
         saveMoney(other, 1);
         // `other` is closed at this point, so its main file alone is a complete copy with Money =
         // 1.
         fs::copy_file(other, path_);
         saveMoney(other, 2);
         saveMoney(other, 3);
         SaveIntoTheLogAndCopy(other, 4, copy);
         takeLogOfCopy();
       },
       1, true},
      {"a log beside no file",
       [&] {
         SaveIntoTheLogAndCopy(other, 5, copy);
         takeLogOfCopy();
       },
       0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    for (const std::string& d : {dir_, dir_ + "/other", dir_ + "/copy"}) fs::create_directories(d);
    c.make();
    // Catches a failed ASSERT inside SaveIntoTheLogAndCopy, which would otherwise let the checks
    // run on files that were never made.
    if (::testing::Test::HasFatalFailure()) return;
    // Read before the store opens, since opening may replay, move or remove the log.
    const std::string log = ReadFile(path_ + "-wal");
    ASSERT_FALSE(log.empty());
    // Created after c.make(), so messages from the stores that prepare the case are not counted.
    LogCapture capture;
    {
      auto s = Open();
      ASSERT_TRUE(IsSqlite(*s));
      EXPECT_EQ(s->GetInt("Money"), c.money);
      // Money is 2 only in the case that replays its own log. The letter 'c' is 'a' + 2, as
      // SaveIntoTheLogAndCopy writes it.
      if (c.money == 2) {
        EXPECT_EQ(s->GetString("Mine 0"), std::string(3000, 'c'));
      }
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), c.foreign ? 1 : 0);
    EXPECT_EQ(capture.CountContaining("\"" + path_ + "-wal\" is the log of another database"), c.foreign ? 1 : 0);
    EXPECT_EQ(fs::exists(path_ + ".foreign-1-wal"), c.foreign);
    if (c.foreign) {
      EXPECT_TRUE(ReadFile(path_ + ".foreign-1-wal") == log) << "kept as it was";
    }
    EXPECT_EQ(Raw(path_, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    EXPECT_EQ(Open()->GetInt("Money"), c.money);
  }
}

// Each kind of damage to the file, what the game says and what it keeps, is one table in
// tests/mining/damaged_save_test.cpp, where the mine loads from the same save.
TEST_F(SqlitePrefs, AFileSetAsideTakesItsOwnCompanionsAndNoneAreLeftBesideTheNewOne) {
  // A database in WAL mode with a damaged page, closed cleanly, so it has no companions.
  auto damagedWalFile = [&] {
    {
      auto s = Open();
      s->Transaction([&] {
        for (int i = 0; i < 2000; ++i) s->SetString("key" + std::to_string(i), std::string(50, 'v'));
      });
    }
    std::string bytes = ReadFile(path_);
    // Overwrites bytes 12288 to 20479 and leaves the start of the file alone, so it still looks
    // like a database and the damage lies further in. The 2000 values of 50 characters make the
    // file long enough for this range.
    for (std::size_t i = 3 * 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
    WriteFile(path_, bytes);
  };
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* log;  // the -wal file expected beside the file set aside; null: none
    bool index;       // a -shm file is expected beside it (the library rebuilds its contents)
  };
  const std::vector<Case> cases = {
      {"in WAL mode, without companions", damagedWalFile, nullptr, false},
      {"garbage with a log and an index",
       [&] {
         WriteFile(path_, std::string(3000, 'g'));
         WriteFile(path_ + "-wal", "old log");
         WriteFile(path_ + "-shm", "old index");
       },
       "old log", true},
      // The library reads a journal left beside a file when it opens it; either way none may be
      // left to be rolled back into the new file.
      {"garbage with a rollback journal",
       [&] {
         WriteFile(path_, std::string(3000, 'g'));
         WriteFile(path_ + "-journal", "old journal");
       },
       nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    c.damage();
    LogCapture log;
    {
      auto s = Open();
      ASSERT_TRUE(IsSqlite(*s));
      EXPECT_TRUE(s->values().empty());
      s->SetInt("Money", 5);
    }
    // The companions move under the same new name as the file, with the suffix at the end:
    // prefs.sqlite.damaged-1-wal belongs to prefs.sqlite.damaged-1.
    const std::string aside = path_ + ".damaged-1";
    ASSERT_TRUE(fs::exists(aside));
    if (c.log)
      EXPECT_EQ(ReadFile(aside + "-wal"), c.log);
    else
      EXPECT_FALSE(fs::exists(aside + "-wal")) << "a log the file did not have";
    EXPECT_EQ(fs::exists(aside + "-shm"), c.index);
    // The new store is closed by now and has cleared its own log, so a companion found here would
    // be an old one that could be applied to the wrong file.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(path_ + suffix)) << suffix << " left beside the new file";
    EXPECT_EQ(Open()->GetInt("Money"), 5);
  }
}

// A conversion counts as exact if nothing is lost: 19.0 becomes 19, while 2.5, a word or a number
// with a leading space give the caller's default.
TEST_F(SqlitePrefs, AKeyStoredWithAnotherKindReadsByAnExactConversionWithOneWarning) {
  // The table is made by hand before a store opens it. Its value column has no declared type, so
  // kind and value are set independently of what the store would write.
  Raw(path_,
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
      "value NOT NULL);"
      "INSERT INTO prefs VALUES('Coal', 'string', '19'), ('Iron', 'float', 19.0), ('Half', 'float', 2.5),"
      "('Word', 'string', 'nine'), ('Spaced', 'string', ' 19'), ('Ratio', 'int', 3), ('Big', 'int', 16777217),"
      "('LastLogIn', 'int', 7), ('Text', 'string', '0.1');");
  struct Case {
    const char* key;
    std::function<std::string(const PrefStore&)> read;
    std::string value;
    const char* says;
  };
  // The default of -1 occurs in no row, so reading it back means that the conversion was refused.
  const auto asInt = [](const char* key) { return [key](const PrefStore& s) { return std::to_string(s.GetInt(key, -1)); }; };
  const auto asFloat = [](const char* key) {
    return [key](const PrefStore& s) {
      std::ostringstream out;
      out << s.GetFloat(key, -1);
      return out.str();
    };
  };
  // 16777217 is 2^24 + 1. A float has 24 significant bits and can hold 16777216 or 16777218 but
  // not the number between, so "Big" gives the default while 3 converts. The text '0.1' is
  // accepted as the float written that way.
  const std::vector<Case> cases = {
      {"Coal", asInt("Coal"), "19", "read as 19"},
      {"Iron", asInt("Iron"), "19", "read as 19"},
      {"Half", asInt("Half"), "-1", "read as the default -1"},
      {"Word", asInt("Word"), "-1", "read as the default -1"},
      {"Spaced", asInt("Spaced"), "-1", "read as the default -1"},
      {"Ratio", asFloat("Ratio"), "3", "read as 3"},
      {"Big", asFloat("Big"), "-1", "read as the default -1"},
      {"Text", asFloat("Text"), "0.1", "read as 0.1"},
      {"LastLogIn", [](const PrefStore& s) { return s.GetString("LastLogIn", "none"); }, "7", "read as '7'"},
  };
  LogCapture log;
  auto s = Open();
  ASSERT_TRUE(IsSqlite(*s));
  EXPECT_EQ(s->values().size(), cases.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Emptied for each key, so the single warning expected after two reads belongs to this key.
    log.Clear();
    EXPECT_EQ(c.read(*s), c.value);
    EXPECT_EQ(c.read(*s), c.value);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1) << "one warning for each key, however often it is read";
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << log.lines()[0].text;
    EXPECT_TRUE(log.Contains(c.says)) << log.lines()[0].text;
  }
}

TEST_F(SqlitePrefs, FailedWriteRollsBackTheFileAndTheValues) {
  {
    auto s = Open();
    s->SetInt("Money", 10);
    s->SetString("Layout", "old");
  }
  // Any write of this key fails inside the database, as a full disk would fail it.
  Raw(path_,
      "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs WHEN NEW.key = 'Poison' BEGIN SELECT RAISE(ABORT, 'refused'); END;"
      "CREATE TRIGGER refuse_delete BEFORE DELETE ON prefs WHEN OLD.key = 'Layout' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  auto s = Open();
  LogCapture log;
  // The body runs on after the refused write of "Poison". "AfterFailure" is set later and must
  // vanish too, as must the earlier writes that the database had accepted.
  const bool ok = s->Transaction([&] {
    s->SetInt("Money", 20);
    s->SetString("New", "n");
    s->SetString("Poison", "p");
    s->SetInt("AfterFailure", 1);
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(s->inTransaction());
  EXPECT_EQ(s->GetInt("Money"), 10);
  EXPECT_FALSE(s->HasKey("New"));
  EXPECT_FALSE(s->HasKey("AfterFailure"));
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("refused"));

  // Single writes: the failed one keeps its old value, the others go through. Saving has been
  // failing since the transaction, which said so once.
  log.Clear();
  s->DeleteKey("Layout");
  s->SetInt("Money", 30);
  s->DeleteAll();  // the trigger refuses the whole statement
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // The two lines match the two refused deletes. The write of Money between them succeeds and adds
  // no warning that saving works again.
  EXPECT_EQ(log.Count(LogLevel::Info), 2);
  EXPECT_EQ(s->GetString("Layout"), "old");
  EXPECT_EQ(s->GetInt("Money"), 30);

  // Taken before the store closes, then compared with a fresh load, to show that the refused
  // writes left memory and file in the same state.
  const auto inMemory = s->values();
  s.reset();
  EXPECT_EQ(Open()->values(), inMemory);
}

TEST_F(SqlitePrefs, FailedCommitOnAFullDiskRollsBack) {
  {
    auto s = Open();
    s->SetInt("Money", 10);
  }
  // The size limit applies to the whole process and the child lowers its hard limit as well, so it
  // is set where it ends with the child.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Files may not grow past 64 KiB in this process: the commit of 400 KB cannot be written
    // (the write fails with an I/O error, as on a full disk).
    signal(SIGXFSZ, SIG_IGN);
    // Since SIGXFSZ is ignored, a write past the limit returns an error instead of ending the
    // process.
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    auto s = OpenPrefStore(path_);
    // A failed check in the child is not seen by the parent's test framework, so each one leaves
    // with its own exit code, which the parent's assertion then prints.
    if (!dynamic_cast<SqlitePrefStore*>(s.get())) _exit(10);
    const bool ok = s->Transaction([&] {
      s->SetInt("Money", 20);
      for (int i = 0; i < 400; ++i) s->SetString("big" + std::to_string(i), std::string(1000, 'b'));
    });
    if (ok) _exit(11);
    // A size of 1 means that none of the 400 "big" keys stayed in memory after the failed commit.
    if (s->GetInt("Money") != 10 || s->values().size() != 1) _exit(12);
    if (log.Count(LogLevel::Warning) != 1) _exit(13);
    // The store stays usable once the disk has room for a small write again.
    s->SetInt("Money", 15);
    if (log.Count(LogLevel::Warning) != 1) _exit(14);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto s = Open();
  EXPECT_EQ(s->values(), (std::map<std::string, PrefValue>{{"Money", 15}}));
  EXPECT_EQ(Raw(path_, "PRAGMA integrity_check"), (Rows{{"ok"}}));
}

using testfs::AsOtherUser;
using testfs::kFolder;
using testfs::kReadOnlyFile;
using testfs::kReadOnlyFolder;

// The store opens what it can read, keeps new values in memory while the file cannot be written,
// and must bring the file fully up to date with the first save that works.
TEST_F(SqlitePrefs, AGoodSaveThatCannotBeWrittenIsReadAndStoredOnceItCanBe) {
  struct Case {
    const char* name;
    fs::perms folder;
  };
  // The second case leaves the folder open and blocks just the file, so each obstacle is tried
  // with the file read-only.
  const std::vector<Case> cases = {{"a read-only folder", kReadOnlyFolder}, {"a read-only file", fs::perms::all}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    {
      auto s = Open();
      s->SetInt("Money", 10);
      s->SetString("Mine 0", "layout");
    }
    fs::permissions(path_, kReadOnlyFile);
    fs::permissions(dir_, c.folder);
    // Held through a pointer so that it can be ended in the middle of the test, before the
    // permissions are given back.
    auto other = std::make_unique<AsOtherUser>();
    LogCapture log;
    auto s = Open();
    ASSERT_TRUE(IsSqlite(*s));
    EXPECT_EQ(s->GetInt("Money"), 10);
    EXPECT_EQ(s->GetString("Mine 0"), "layout");
    EXPECT_FALSE(s->notStoredReason().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    s->SetInt("Level", 4);  // written by its owner, kept in memory
    // These return true although nothing reaches the file: the values are accepted in memory, and
    // the save counts and notStoredReason tell the difference.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s->Transaction([&] { s->SetInt("Money", 20 + i); }));
    EXPECT_EQ(s->GetInt("Money"), 22);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "that saving is off is said once";
    EXPECT_EQ(s->saveCounts().stored, 0);
    // Counts the three transactions and not the single write of "Level".
    EXPECT_EQ(s->saveCounts().notStored, 3);

    other.reset();
    fs::permissions(dir_, kFolder);
    fs::permissions(path_, kReadOnlyFile | fs::perms::owner_write);
    // Sets only Coal, yet Level = 4 and Money = 22 must be in the file afterwards, so this save
    // also stores what was held in memory.
    EXPECT_TRUE(s->Transaction([&] { s->SetInt("Coal", 3); }));
    EXPECT_TRUE(s->notStoredReason().empty());
    EXPECT_EQ(s->saveCounts().stored, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("can be written again"));
    const auto inMemory = s->values();
    s.reset();
    auto again = Open();
    EXPECT_EQ(again->values(), inMemory);
    EXPECT_EQ(again->GetInt("Level"), 4);
    EXPECT_EQ(again->GetInt("Money"), 22);
    // A file that cannot be written must not be treated as a damaged one and moved away.
    EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
  }
}

TEST_F(SqlitePrefs, AGoodSaveOnADiskFullAtStartIsReadAndStoredOnceThereIsRoom) {
  {
    auto s = Open();
    s->SetInt("Money", 10);
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // No file may grow in this process, as on a full disk, until the limit is lifted again.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is 0. The hard limit stays open, so the child can raise the soft one
    // again further down without special rights.
    rlimit limit{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    auto s = OpenPrefStore(path_);
    if (!dynamic_cast<SqlitePrefStore*>(s.get())) _exit(10);
    if (s->GetInt("Money") != 10) _exit(11);
    if (s->notStoredReason().empty()) _exit(12);
    // The result is ignored; what counts is that nothing is stored while memory holds 20.
    s->Transaction([&] { s->SetInt("Money", 20); });
    if (s->saveCounts().stored != 0 || s->GetInt("Money") != 20) _exit(13);
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Saves Coal alone, but the parent also expects Money = 20 in the file, so the value kept in
    // memory must go along.
    if (!s->Transaction([&] { s->SetInt("Coal", 1); }) || s->saveCounts().stored != 1) _exit(14);
    // One warning for the opening without room, one for saving again.
    if (!s->notStoredReason().empty() || log.Count(LogLevel::Warning) != 2) _exit(15);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto s = Open();
  EXPECT_EQ(s->GetInt("Money"), 20);
  EXPECT_EQ(s->GetInt("Coal"), 1);
  EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
}

TEST_F(SqlitePrefs, MissingFolderIsCreated) {
  path_ = dir_ + "/a/b/prefs.sqlite";
  LogCapture log;
  // The temporary store closes at the end of the line, so the next one has to read the value from
  // the file.
  Open()->SetInt("x", 1);
  EXPECT_EQ(Open()->GetInt("x"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SqlitePrefs, NoFileAtAllFallsBackToMemory) {
  WriteFile(dir_ + "/file", "a file where the folder should be");
  // A path component that is a regular file cannot be created as a folder, so no database can
  // exist here and the memory store takes over.
  path_ = dir_ + "/file/prefs.sqlite";
  LogCapture log;
  auto s = Open();
  EXPECT_FALSE(IsSqlite(*s));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("memory"));
  s->SetInt("x", 1);
  EXPECT_TRUE(s->Transaction([&] { s->SetInt("x", 2); }));
  EXPECT_EQ(s->GetInt("x"), 2);
}

TEST(MemoryPrefStore, FailedTransactionRestoresSnapshotWithOneWarning) {
  MemoryPrefStore s;
  s.SetInt("a", 1);
  s.SetString("b", "keep");
  LogCapture log;
  s.SetFailWrites(true);
  // Starts as true, so the false expected later must come from the inner transaction's result.
  bool inner = true;
  const bool ok = s.Transaction([&] {
    s.SetInt("a", 2);
    inner = s.Transaction([&] {
      s.DeleteKey("b");
      s.SetInt("c", 3);
    });
    // Runs after the nested transaction has ended, as one more change that the snapshot has to
    // undo.
    s.DeleteAll();
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(inner);
  EXPECT_FALSE(s.inTransaction());
  EXPECT_EQ(s.values(), (std::map<std::string, PrefValue>{{"a", 1}, {"b", std::string("keep")}}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  s.SetFailWrites(false);
  EXPECT_TRUE(s.Transaction([&] { s.SetInt("a", 5); }));
  EXPECT_EQ(s.GetInt("a"), 5);
}

// Outside a transaction each refused write stands alone: a changed, a new and a deleted key, and a
// full clear, must each leave the map as it was.
TEST(MemoryPrefStore, FailedSingleWritesKeepTheOldValues) {
  MemoryPrefStore s;
  s.SetInt("a", 1);
  LogCapture log;
  s.SetFailWrites(true);
  s.SetInt("a", 2);
  s.SetInt("new", 2);
  s.DeleteKey("a");
  s.DeleteAll();
  EXPECT_EQ(s.values(), (std::map<std::string, PrefValue>{{"a", 1}}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // the first failure; the others are information
}

// Warnings mark changes of state, not single failures: the first failure gives one, the first save
// that works again a second, and a new failure a third.
TEST(MemoryPrefStore, FailingSavesWarnOnceAndOnceMoreWhenSavingWorksAgain) {
  MemoryPrefStore s;
  LogCapture log;
  s.SetFailWrites(true);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.Transaction([&] { s.SetInt("Money", i); }));
  s.SetInt("Level", 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  s.SetFailWrites(false);
  EXPECT_TRUE(s.Transaction([&] { s.SetInt("Money", 7); }));
  EXPECT_TRUE(s.Transaction([&] { s.SetInt("Money", 8); }));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.lines().back().text.find("works again") != std::string::npos) << log.lines().back().text;
  EXPECT_EQ(s.saveCounts().stored, 2);
  // Five failed transactions; the single write of "Level" is not counted, although it failed as
  // well.
  EXPECT_EQ(s.saveCounts().notStored, 5);
  s.SetFailWrites(true);
  EXPECT_FALSE(s.Transaction([&] { s.SetInt("Money", 9); }));
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

// The exception must reach the caller after the old values are back and the transaction is closed.
TEST(MemoryPrefStore, ExceptionInsideATransactionRollsBack) {
  MemoryPrefStore s;
  s.SetInt("a", 1);
  LogCapture log;
  EXPECT_THROW(s.Transaction([&] {
    s.SetInt("a", 2);
    throw std::runtime_error("boom");
  }),
               std::runtime_error);
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_FALSE(s.inTransaction());
  // Shows that the aborted transaction left nothing open: a new one runs and keeps its value.
  EXPECT_TRUE(s.Transaction([&] { s.SetInt("a", 3); }));
  EXPECT_EQ(s.GetInt("a"), 3);
}

}  // namespace
}  // namespace eng
