// A saved game damaged in each way saves have been met, loaded as the game loads one: the store
// opens the file, then the mine rebuilds from it. For each: what the game says, what it keeps (the
// values, the mine, the file moved aside or left where it is) and whether the next save lands.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/other_user.h"
#include "engine/prefs.h"
#include "mine_scene.h"

namespace {

namespace fs = std::filesystem;
using eng::PrefValue;
using Values = std::map<std::string, PrefValue>;
using Rows = std::vector<std::vector<std::string>>;

Rows Raw(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  Rows rows;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const char* tail = sql.c_str();
  while (*tail) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, tail, -1, &stmt, &tail), SQLITE_OK) << sqlite3_errmsg(db);
    if (!stmt) break;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* t = sqlite3_column_text(stmt, i);
        row.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One scene load of a one-holder mine over the store.
struct Load {
  explicit Load(eng::PrefStore& store) {
    world.SetPrefs(&store);
    world.AddSystem<eng::PhysicsWorld>(world);
    world.random().Seed(3);
    mine = test_mine::BuildMine(world, 1);
  }
  eng::SceneObject& holder() const { return *mine.holders[0]; }
  eng::World world;
  test_mine::Mine mine;
};

// Where the damaged file is after the store opened it.
enum class File {
  InPlace,  // read where it is; when nothing could be written, left exactly as it was
  Aside,    // moved whole to "<file>.damaged-<n>"; a new file takes its place
};

// The mine after the load.
enum class Mine {
  Saved,  // rebuilt from the save (its first block has the part mined before the save)
  New,    // generated anew
};

struct Damage {
  const char* name;
  // Writes the damaged save; Base() writes the good one many start from.
  std::function<void()> make;
  // Each warning of the load, in order, by a part of its text: {file} is the file's name and
  // {aside} the name it was moved to, both quoted.
  std::vector<std::string> says;
  // The values the game has after the load; called once the damaged save is made.
  std::function<Values()> keeps;
  File file = File::InPlace;
  Mine mine = Mine::New;
  int blocks = 9;      // blocks of the holder after the load
  bool stored = true;  // the next save lands in the file
  int saysAgain = 0;   // warnings at the start after that save
  int asideNumber = 1;
  bool otherUser = false;  // the game runs as a user who does not own the files
  std::function<void()> mend = {};                             // after the game: what the player mends
  std::function<void(eng::PrefStore&)> alsoReads = {};         // further reads, with what they say
  std::function<void(const std::string& aside)> alsoSetAside = {};  // what else went with the file
};

class DamagedSave : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/damaged_save_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/prefs.sqlite";
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  void Clear() {
    fs::permissions(dir_, testfs::kFolder);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
  }

  // A player's save: money, a time, a ratio, and the mine with one part of its first block mined.
  void Base(const std::function<void(eng::PrefStore&)>& change = {}) {
    auto store = eng::OpenPrefStore(path_);
    Load load(*store);
    load.mine.data->Load();
    load.holder().GetChild(0)->GetChild(0)->SetActive(false);
    store->Transaction([&] {
      load.mine.data->Save();
      store->SetInt("Money", 40);
      store->SetString("LastLogIn", "2026-12-01 10:00:00");
      store->SetFloat("Ratio", 0.5f);
      if (change) change(*store);
    });
    base_ = store->values();
  }
  Values BaseWith(Values more) const {
    Values v = base_;
    for (auto& [key, value] : more) v[key] = std::move(value);
    return v;
  }

  std::string dir_, path_;
  Values base_;
};

TEST_F(DamagedSave, EachKindOfDamageSaysWhatItIsAndKeepsWhatCanBeRead) {
  const char* shapeRows = "('Money', 'int', 12), ('LastLogIn', 'string', '2026-12-01 10:00:00'), ('Ratio', 'float', 0.5)";
  const Values shapeValues = {{"Money", 12}, {"LastLogIn", std::string("2026-12-01 10:00:00")}, {"Ratio", 0.5f}};
  const std::string layout0 = [&] {
    Base();
    return std::get<std::string>(base_.at("Mine 0"));
  }();
  // The second record of the holder's layout changed by `change`.
  auto withRecord1 = [&](const std::function<void(eng::Json&)>& change) {
    eng::Json root = eng::Json::parse(layout0);
    change(root["Items"][1]);
    return root.dump();
  };
  const std::string floatType = withRecord1([](eng::Json& r) { r["type"] = 1.5f; });
  auto scribble = [&](std::size_t from, std::size_t to) {
    std::string bytes = ReadFile(path_);
    ASSERT_GT(bytes.size(), to);
    for (std::size_t i = from; i < to; ++i) bytes[i] = static_cast<char>(i * 7);
    WriteFile(path_, bytes);
  };
  auto readOnly = [&](fs::perms folder) {
    return [&, folder] {
      Base();
      fs::permissions(path_, testfs::kReadOnlyFile);
      fs::permissions(dir_, folder);
    };
  };
  auto mendPermissions = [&] {
    fs::permissions(dir_, testfs::kFolder);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  };
  const std::string damaged = "{file} is damaged (";
  const std::string movedAside = "; moved it to {aside} and started with empty preferences";

  const auto nothing = [] { return Values{}; };
  const auto theSave = [&] { return base_; };
  const auto theSaveWith = [&](Values more) { return [&, more] { return BaseWith(more); }; };
  const auto own = [](Values values) { return [values] { return values; }; };

  const std::vector<Damage> table = {
      {.name = "a 0-byte file",
       .make = [&] { WriteFile(path_, ""); },
       .says = {"{file} is empty (0 bytes), so no preferences were saved in it; it starts anew"},
       .keeps = nothing},
      {.name = "garbage",
       .make = [&] { WriteFile(path_, std::string(5000, '\x5a') + "not a database"); },
       .says = {damaged + "file is not a database)" + movedAside},
       .keeps = nothing,
       .file = File::Aside},
      {.name = "garbage with its log files",
       .make =
           [&] {
             WriteFile(path_, "garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage");
             WriteFile(path_ + "-wal", "old log");  // must not be replayed into the new file
             WriteFile(path_ + "-shm", "old index");
           },
       .says = {damaged + "file is not a database)" + movedAside},
       .keeps = nothing,
       .file = File::Aside,
       .alsoSetAside = [&](const std::string& aside) { EXPECT_EQ(ReadFile(aside + "-wal"), "old log"); }},
      {.name = "a foreign format (another program's text)",
       .make = [&] { WriteFile(path_, "{\"Money\": 40, \"Coal\": 19}\n"); },
       .says = {damaged + "file is not a database)" + movedAside},
       .keeps = nothing,
       .file = File::Aside},
      {.name = "a database of a newer file format",
       .make =
           [&] {
             Base();
             std::string bytes = ReadFile(path_);
             bytes[18] = bytes[19] = 3;  // the versions that may write and read it
             WriteFile(path_, bytes);
           },
       .says = {damaged + "file is not a database)" + movedAside},
       .keeps = nothing,
       .file = File::Aside},
      {.name = "a truncated database",
       .make =
           [&] {
             Base();
             const std::string bytes = ReadFile(path_);
             WriteFile(path_, bytes.substr(0, bytes.size() / 2 / 4096 * 4096));
           },
       .says = {damaged + "database disk image is malformed)" + movedAside},
       .keeps = nothing,
       .file = File::Aside},
      {.name = "a database with a damaged page",
       .make =
           [&] {
             {
               auto s = eng::OpenPrefStore(path_);
               s->Transaction([&] {
                 for (int i = 0; i < 2000; ++i) s->SetString("key" + std::to_string(i), std::string(50, 'v'));
               });
             }
             scribble(3 * 4096, 5 * 4096);
           },
       .says = {damaged + "failed its consistency check: "},
       .keeps = nothing,
       .file = File::Aside},
      // The quick check passes this; a save through the key index would write another key's row.
      {.name = "a key index out of step with its table",
       .make =
           [&] {
             Base();
             std::string bytes = ReadFile(path_);
             // Page 2 is the table, page 3 its key index: a key changed in the table alone.
             const std::size_t at = bytes.find("Money", 4096);
             ASSERT_LT(at, 2u * 4096);
             bytes[at + 1] = 'u';
             WriteFile(path_, bytes);
           },
       .says = {damaged + "failed its consistency check: ", "5 values read from {aside} are in the new file"},
       .keeps =
           [&] {
             Values v = base_;
             v["Muney"] = v.at("Money");
             v.erase("Money");
             return v;
           },
       .file = File::Aside,
       .mine = Mine::Saved},
      {.name = "another program's database, without a prefs table",
       .make = [&] { Raw(path_, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('mine');"); },
       .says = {damaged + "it holds other tables and no prefs table)" + movedAside},
       .keeps = nothing,
       .file = File::Aside},
      {.name = "a prefs table of two columns",
       .make = [&] { Raw(path_, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a', 1);"); },
       .says = {damaged + "its prefs table has another shape)" + movedAside},
       .keeps = nothing,
       .file = File::Aside},
      {.name = "a prefs table with an extra column",
       .make =
           [&] {
             Raw(path_, std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL, note);"
                                    "INSERT INTO prefs(key, kind, value) VALUES ") + shapeRows + ";");
           },
       .says = {damaged + "its prefs table has another shape)", "3 values read from {aside} are in the new file"},
       .keeps = own(shapeValues),
       .file = File::Aside},
      {.name = "a prefs table without NOT NULL",
       .make =
           [&] {
             Raw(path_, std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value); INSERT INTO prefs VALUES ") +
                            shapeRows + ";");
           },
       .says = {damaged + "its prefs table has another shape)", "3 values read from {aside} are in the new file"},
       .keeps = own(shapeValues),
       .file = File::Aside},
      {.name = "a view named prefs",
       .make =
           [&] {
             Raw(path_, std::string("CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                                    "INSERT INTO kv VALUES ") + shapeRows + "; CREATE VIEW prefs AS SELECT key, kind, value FROM kv;");
           },
       .says = {damaged + "its prefs table has another shape)", "3 values read from {aside} are in the new file"},
       .keeps = own(shapeValues),
       .file = File::Aside},
      {.name = "a damaged file while an earlier one is set aside",
       .make =
           [&] {
             WriteFile(path_ + ".damaged-1", "the first damaged file");
             WriteFile(path_, "more garbage, more garbage, more garbage, more garbage, more garbage");
           },
       .says = {damaged + "file is not a database)" + movedAside},
       .keeps = nothing,
       .file = File::Aside,
       .asideNumber = 2,
       .alsoSetAside = [&](const std::string&) { EXPECT_EQ(ReadFile(path_ + ".damaged-1"), "the first damaged file"); }},
      // A table without the kind check, as an older or hand-edited file might have.
      {.name = "rows that fit no kind",
       .make =
           [&] {
             Raw(path_,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                 "INSERT INTO prefs VALUES('Money', 'int', 12), ('Ratio', 'float', 2), ('Name', 'string', 'n'),"
                 "('Flag', 'bool', 1), ('Level', 'int', 'three'), ('Big', 'int', 5000000000), ('Far', 'float', 1e300),"
                 "('Blob', 'string', x'00ff'), (NULL, 'int', 4);");
           },
       .says = {"skipped 6 unreadable entries in {file} (\"Flag\", \"Level\", \"Big\", \"Far\", \"Blob\", ...); "
                "they read as their defaults"},
       .keeps = own({{"Money", 12}, {"Ratio", 2.f}, {"Name", std::string("n")}}),
       .saysAgain = 1,  // the rows the save did not replace stay in the file as they were
       .alsoReads = [](eng::PrefStore& s) { EXPECT_EQ(s.GetInt("Level", 7), 7); }},
      {.name = "a key stored with another kind",
       .make = [&] { Base([](eng::PrefStore& s) { s.SetString("Coal", "19"); }); },
       .says = {},
       .keeps = theSave,
       .mine = Mine::Saved,
       .alsoReads =
           [](eng::PrefStore& s) {
             eng::LogCapture reads;
             EXPECT_EQ(s.GetInt("Coal"), 19);
             ASSERT_EQ(reads.Count(eng::LogLevel::Warning), 1);
             EXPECT_TRUE(reads.Contains("\"Coal\"")) << reads.lines()[0].text;
             EXPECT_TRUE(reads.Contains("read as 19")) << reads.lines()[0].text;
           }},
      {.name = "a layout record of a float type",
       .make = [&] { Base([&](eng::PrefStore& s) { s.SetString("Mine 0", floatType); }); },
       .says = {"saved layout of holder 0 has 1 unreadable block records; they are left out and the other blocks are "
                "built; the saved text is kept under \"Mine 0.damaged\""},
       .keeps = theSaveWith({{"Mine 0.damaged", floatType}}),
       .mine = Mine::Saved,
       .blocks = 8},
      {.name = "a layout that does not parse",
       .make = [&] { Base([&](eng::PrefStore& s) { s.SetString("Mine 0", layout0.substr(0, 100)); }); },
       .says = {"saved layout of holder 0 is unreadable; generating a new one; the saved text is kept under \"Mine 0.damaged\""},
       .keeps = theSaveWith({{"Mine 0.damaged", layout0.substr(0, 100)}})},
      {.name = "a layout of no blocks where the grid places some",
       .make = [&] { Base([&](eng::PrefStore& s) { s.SetString("Mine 0", "{\"Items\":[]}"); }); },
       .says = {"the saved layout of 'Holder 0' holds no blocks where the grid places 9",
                "saved layout of holder 0 is unreadable; generating a new one; the saved text is kept under \"Mine 0.damaged\""},
       .keeps = theSaveWith({{"Mine 0.damaged", std::string("{\"Items\":[]}")}})},
      {.name = "another user's file, mode 0600",
       .make =
           [&] {
             Base();
             fs::permissions(dir_, fs::perms::all);
             fs::permissions(path_, fs::perms::none);
           },
       .says = {"could not open {file} (unable to open database file); keeping preferences in memory only, they will "
                "not be saved"},
       .keeps = nothing,
       .stored = false,
       .otherUser = true,
       .mend = mendPermissions},
      {.name = "a read-only folder",
       .make = readOnly(testfs::kReadOnlyFolder),
       .says = {"{file} cannot be written ("},
       .keeps = theSave,
       .mine = Mine::Saved,
       .stored = false,
       .otherUser = true,
       .mend = mendPermissions},
      {.name = "a read-only file",
       .make = readOnly(fs::perms::all),
       .says = {"{file} cannot be written ("},
       .keeps = theSave,
       .mine = Mine::Saved,
       .stored = false,
       .otherUser = true,
       .mend = mendPermissions},
  };

  for (const Damage& d : table) {
    SCOPED_TRACE(d.name);
    Clear();
    base_.clear();
    d.make();
    const std::string original = ReadFile(path_);
    const std::string aside = path_ + ".damaged-" + std::to_string(d.asideNumber);
    auto name = [&](std::string text) {
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"{file}", path_}, {"{aside}", aside}})
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), "\"" + to + "\"");
      return text;
    };
    const Values keeps = d.keeps();
    eng::LogCapture log;
    Values afterSave;
    {
      auto other = d.otherUser ? std::make_unique<testfs::AsOtherUser>() : nullptr;
      auto store = eng::OpenPrefStore(path_);
      Load load(*store);
      load.mine.data->Load();

      std::vector<std::string> warnings;
      for (const auto& line : log.lines())
        if (line.level == eng::LogLevel::Warning) warnings.push_back(line.text);
      ASSERT_EQ(warnings.size(), d.says.size()) << (warnings.empty() ? "" : warnings[0]);
      for (std::size_t i = 0; i < warnings.size(); ++i)
        EXPECT_NE(warnings[i].find(name(d.says[i])), std::string::npos) << warnings[i];

      EXPECT_EQ(store->values(), keeps);
      EXPECT_EQ(load.holder().childCount(), d.blocks);
      if (load.holder().childCount() > 0) {
        EXPECT_EQ(!load.holder().GetChild(0)->GetChild(0)->activeSelf(), d.mine == Mine::Saved);
      }
      if (d.alsoReads) d.alsoReads(*store);

      if (d.file == File::Aside) {
        EXPECT_TRUE(ReadFile(aside) == original) << "the damaged file was changed";
        if (d.alsoSetAside) d.alsoSetAside(aside);
        for (const char* suffix : {"-wal", "-shm", "-journal"})
          EXPECT_FALSE(fs::exists(path_ + suffix) && ReadFile(path_ + suffix).rfind("old", 0) == 0)
              << suffix << " of the damaged file left beside the new one";
      } else {
        EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
      }
      EXPECT_EQ(store->notStoredReason().empty(), d.stored);

      // The game's next save: the mine and a change of money.
      const int warningsBefore = log.Count(eng::LogLevel::Warning);
      const int storedBefore = store->saveCounts().stored;  // the values read from a file set aside
      store->Transaction([&] {
        load.mine.data->Save();
        store->SetInt("Money", 77);
        store->SetInt("Level", 3);
      });
      EXPECT_EQ(store->saveCounts().stored - storedBefore, d.stored ? 1 : 0);
      EXPECT_EQ(log.Count(eng::LogLevel::Warning), warningsBefore) << "a save said more";
      afterSave = store->values();
    }
    if (d.mend) d.mend();

    log.Clear();
    auto again = eng::OpenPrefStore(path_);
    if (d.stored) {
      EXPECT_EQ(again->values(), afterSave);
      EXPECT_EQ(Raw(path_, "SELECT type, name FROM sqlite_master"),
                (Rows{{"table", "prefs"}, {"index", "sqlite_autoindex_prefs_1"}}));
    } else {
      EXPECT_TRUE(ReadFile(path_) == original) << "a file the game could not write was changed";
      EXPECT_EQ(again->values(), base_) << "the save is not all there once the permissions are mended";
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), d.saysAgain) << (log.lines().empty() ? "" : log.lines()[0].text);
  }
}

}  // namespace
