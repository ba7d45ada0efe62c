#include "engine/sqlite_pref_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <system_error>
#include <vector>

#include "engine/log.h"
#include "engine/number_text.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Long enough to ride out another connection's save, short enough not to freeze the game.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL)";

// Damage is what the library finds in the file itself: not a database, corrupt, or of a foreign
// format. No permission, a read-only folder, a full disk or a lock say nothing about the file.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

std::string ErrorText(sqlite3* db, int rc) {
  if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// Runs one statement of fixed text and collects the rows' columns as text.
int Query(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>* rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const unsigned char* text = sqlite3_column_text(stmt, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows->push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SameText(const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; }

// The table as created above: key (text, primary key), kind (text, not null), value (not null).
bool HasExpectedShape(const std::vector<std::vector<std::string>>& columns) {
  // PRAGMA table_info: cid, name, type, notnull, dflt_value, pk
  if (columns.size() != 3) return false;
  for (const auto& c : columns)
    if (c.size() < 6) return false;
  const auto& key = columns[0];
  const auto& kind = columns[1];
  const auto& value = columns[2];
  return SameText(key[1], "key") && SameText(key[2], "TEXT") && key[5] == "1" && SameText(kind[1], "kind") &&
         SameText(kind[2], "TEXT") && kind[3] == "1" && kind[5] == "0" && SameText(value[1], "value") &&
         value[2].empty() && value[3] == "1" && value[5] == "0";
}

// The double nearest to the float's shortest text, so the file shows 0.1 rather than
// 0.100000001490116, as long as that double still reads back as the same float.
double StoredFloat(float f) {
  if (std::fabs(f) > FLT_MAX) return f;  // the infinities; their text would not parse
  char buf[32];
  auto res = ToChars(buf, buf + sizeof buf, f);
  double d = 0;
  // Near the ends of the range the nearest double can lie outside it; then keep the exact value.
  if (res.ec == std::errc() && FromChars(buf, res.ptr, d).ec == std::errc() && std::fabs(d) <= FLT_MAX &&
      static_cast<float>(d) == f)
    return d;
  return f;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Reads every row of the prefs table that fits its kind into *values; the others are named in
// *skipped. The keys of float rows that a write of their value would store otherwise (a whole
// number, or a double other than the float's shortest) go into *rewrite when it is given. A
// library result code.
int ReadRows(sqlite3* db, std::map<std::string, PrefValue>* values, std::vector<std::string>* skipped,
             std::set<std::string>* rewrite = nullptr) {
  sqlite3_stmt* select = nullptr;
  int rc = SQLITE_OK;
  if ((rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr)) == SQLITE_OK) {
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      // A key that is not text (NULL slips through a TEXT PRIMARY KEY) can never be asked for.
      if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
        skipped->push_back("a row without a text key");
        continue;
      }
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                      static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
      const unsigned char* kindText = sqlite3_column_text(select, 1);
      const std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
      const int type = sqlite3_column_type(select, 2);
      std::optional<PrefValue> value;
      if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(select, 2);
        if (v >= INT_MIN && v <= INT_MAX) value = static_cast<int>(v);
      } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        const double v = sqlite3_column_double(select, 2);
        if (std::isinf(v) || std::fabs(v) <= FLT_MAX) {
          value = static_cast<float>(v);
          const double written = StoredFloat(static_cast<float>(v));
          if (rewrite && (type != SQLITE_FLOAT || std::memcmp(&written, &v, sizeof v) != 0)) rewrite->insert(key);
        }
      } else if (kind == "string" && type == SQLITE_TEXT) {
        value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                            static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
      }
      if (value)
        (*values)[std::move(key)] = std::move(*value);
      else
        skipped->push_back(Quoted(key));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(select);
  return rc;
}

// The library replays a log (-wal) into the file beside it whenever the log's checksums hold,
// whichever database wrote it. So every store marks its header: application_id holds a number
// drawn when the file is made, and user_version counts the commits, which also puts the header
// page into every commit. A log is the file's own when each of its commits carries the file's
// mark and their counts follow on from the file's: the file holds the state before the log's
// first commit, or after one of them when a copy into the file had begun.
std::uint32_t Be32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// The log's checksum: pairs of 32-bit words, big-endian words when the magic number's low bit is set.
void WalChecksum(bool bigEndian, const unsigned char* data, std::size_t size, std::uint32_t* s0, std::uint32_t* s1) {
  const auto word = bigEndian ? Be32 : Le32;
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    *s0 += word(data + i) + *s1;
    *s1 += word(data + i + 4) + *s0;
  }
}

// Header offsets of a database page 1: the page size, the commit count and the mark.
constexpr std::size_t kPageSizeAt = 16, kCountAt = 60, kMarkAt = 68, kHeaderSize = 100;

// Empty when the log beside `path` is absent, would replay nothing, or is the file's own;
// otherwise why it is another database's.
std::string ForeignLog(const std::string& path) {
  const std::string log = ReadBytes(path + "-wal");
  if (log.size() < 32) return {};
  const auto* w = reinterpret_cast<const unsigned char*>(log.data());
  const std::uint32_t magic = Be32(w);
  const std::uint32_t pageSize = Be32(w + 8);
  if ((magic & ~1u) != 0x377f0682u || Be32(w + 4) != 3007000u || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0)
    return {};
  const bool bigEndian = magic & 1u;
  std::uint32_t s0 = 0, s1 = 0;
  WalChecksum(bigEndian, w, 24, &s0, &s1);
  if (s0 != Be32(w + 24) || s1 != Be32(w + 28)) return {};

  // The commits the library would replay, each as its last image of page 1 (null: none).
  std::vector<const unsigned char*> commits;
  const unsigned char* headerPage = nullptr;
  for (std::size_t at = 32; at + 24 + pageSize <= log.size(); at += 24 + pageSize) {
    const unsigned char* frame = w + at;
    if (Be32(frame) == 0 || Be32(frame + 8) != Be32(w + 16) || Be32(frame + 12) != Be32(w + 20)) break;
    WalChecksum(bigEndian, frame, 8, &s0, &s1);
    WalChecksum(bigEndian, frame + 24, pageSize, &s0, &s1);
    if (s0 != Be32(frame + 16) || s1 != Be32(frame + 20)) break;
    if (Be32(frame) == 1) headerPage = frame + 24;
    if (Be32(frame + 4) != 0) {
      commits.push_back(headerPage);
      headerPage = nullptr;
    }
  }
  if (commits.empty()) return {};

  const std::string file = ReadBytes(path).substr(0, kHeaderSize);
  const auto* f = reinterpret_cast<const unsigned char*>(file.data());
  if (file.size() < kHeaderSize || file.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
    return "the file beside it holds no database";
  const std::uint32_t filePageSize = std::uint32_t{f[kPageSizeAt]} << 8 | f[kPageSizeAt + 1];
  if ((filePageSize == 1 ? 65536 : filePageSize) != pageSize) return "its pages are of another size";
  const std::uint32_t mark = Be32(f + kMarkAt);
  // A file written before stores were marked: its log cannot be told from another's.
  if (mark == 0) return {};
  const std::uint32_t first = commits[0] ? Be32(commits[0] + kCountAt) : 0;
  for (std::size_t i = 0; i < commits.size(); ++i) {
    if (!commits[i] || Be32(commits[i] + kMarkAt) != mark) return "it was written for another database";
    if (Be32(commits[i] + kCountAt) != first + static_cast<std::uint32_t>(i)) return "its commits do not follow one another";
  }
  // Unsigned arithmetic: a count that has wrapped still follows on.
  if (Be32(f + kCountAt) - (first - 1) > commits.size()) return "it belongs to another state of this file";
  return {};
}

// Moves a foreign log and its index to "<path>.foreign-<n>-wal" and "-shm" before the library
// opens the file. False when the log had to stay where it is.
bool SetAsideForeignLog(const std::string& path) {
  const std::string why = ForeignLog(path);
  if (why.empty()) return true;
  std::error_code ec;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path + ".foreign-" + std::to_string(n);
    if (!fs::exists(aside + "-wal", ec) && !fs::exists(aside + "-shm", ec)) break;
  }
  const std::string log = path + "-wal";
  fs::rename(log, aside + "-wal", ec);
  if (ec) {
    log::Warning("Preferences: " + Quoted(log) + " is the log of another database (" + why +
                 ") and could not be moved aside (" + ec.message() + "); " + Quoted(path) +
                 " is read without it, and saved to once it can be moved");
    return false;
  }
  // The index only describes the log; the library makes a new one.
  if (fs::exists(path + "-shm", ec)) {
    fs::rename(path + "-shm", aside + "-shm", ec);
    if (ec) fs::remove(path + "-shm", ec);
  }
  log::Warning("Preferences: " + Quoted(log) + " is the log of another database (" + why + "), so it was not applied; moved it to " +
               Quoted(aside + "-wal") + ", the values are those of " + Quoted(path));
  return true;
}

}  // namespace

SqlitePrefStore::~SqlitePrefStore() {
  // The copier's connection closes first, so that closing the store's own, the last one, copies
  // what is left and removes the log.
  WaitForCopy();
  copier_.reset();
  CloseStatements();
  sqlite3_close(db_);
}

namespace {

// The library reads names starting with "file:" as URIs; a plain path must stay a path.
std::string FileName(const std::string& path) { return path.rfind("file:", 0) == 0 ? "./" + path : path; }

// A URI that opens the file for reading without its log and index, for a folder where those
// cannot be made. Every commit is copied into the file itself, so the file alone holds the last
// save unless a run ended between a commit and its copy.
std::string ImmutableUri(const std::string& path) {
  std::error_code ec;
  const std::string absolute = fs::absolute(path, ec).string();
  std::string uri = "file:";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : absolute.empty() ? path : absolute) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

SqlitePrefStore::OpenStatus SqlitePrefStore::Connect(const std::string& path, Access access, sqlite3** db,
                                                     bool* hasTable, std::string* reason,
                                                     std::map<std::string, PrefValue>* salvaged) {
  const std::string name = access == Access::Immutable ? ImmutableUri(path) : FileName(path);
  const int flags = access == Access::Write       ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                    : access == Access::Immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                                  : SQLITE_OPEN_READONLY;
  *db = nullptr;
  auto fail = [&](int rc, std::string why) {
    *reason = std::move(why);
    sqlite3_close(*db);
    *db = nullptr;
    return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
  };
  int rc = sqlite3_open_v2(name.c_str(), db, flags, nullptr);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(*db, rc));
  sqlite3_extended_result_codes(*db, 1);
  sqlite3_busy_timeout(*db, kBusyTimeoutMs);
  // Closing would delete the -wal file even of a file found damaged; keep it until the file is
  // known to be good, so a damaged file is set aside whole.
  int persistWal = 1;
  sqlite3_file_control(*db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

  // The full check, not the quick one: a key index out of step with its table passes that, and
  // a save through the index would then write another key's row.
  std::vector<std::vector<std::string>> rows;
  if ((rc = Query(*db, "PRAGMA integrity_check(1)", &rows)) != SQLITE_OK) return fail(rc, ErrorText(*db, rc));
  if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
    // The rows the table still gives whole are the player's, as in a table of another shape.
    if (salvaged) {
      std::vector<std::string> unread;
      if (ReadRows(*db, salvaged, &unread) != SQLITE_OK) salvaged->clear();
    }
    return fail(SQLITE_CORRUPT,
                "failed its consistency check: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]));
  }
  rows.clear();
  if ((rc = Query(*db, "PRAGMA table_info(prefs)", &rows)) != SQLITE_OK) return fail(rc, ErrorText(*db, rc));
  *hasTable = !rows.empty();
  if (*hasTable && !HasExpectedShape(rows)) {
    // An extra column, a missing NOT NULL or a view: what its rows hold is still the player's.
    if (salvaged) {
      std::vector<std::string> unread;
      if (ReadRows(*db, salvaged, &unread) != SQLITE_OK) salvaged->clear();
    }
    return fail(SQLITE_FORMAT, "its prefs table has another shape");
  }
  if (!*hasTable) {
    // Another program's database: nothing of it may be taken for preferences, nor written over.
    rows.clear();
    if ((rc = Query(*db, "SELECT count(*) FROM sqlite_master", &rows)) != SQLITE_OK) return fail(rc, ErrorText(*db, rc));
    if (!rows.empty() && !rows[0].empty() && rows[0][0] != "0")
      return fail(SQLITE_FORMAT, "it holds other tables and no prefs table");
  }
  return OpenStatus::Ok;
}

int SqlitePrefStore::PrepareWriting(bool hasTable) {
  // Only now that the file is known to be ours is anything written to it. WAL keeps the last
  // commit intact through a crash; NORMAL is durable enough for that and does not persist in
  // the file, so it is set on every open.
  int rc = SQLITE_OK;
  std::vector<std::vector<std::string>> rows;
  if ((rc = Query(db_, "PRAGMA application_id", &rows)) != SQLITE_OK) return rc;
  if (rows.empty() || rows[0].empty() || rows[0][0] == "0") {
    // Marked before the switch to WAL, so a new file holds its mark from its first page on.
    std::random_device random;
    std::uint32_t mark = 0;
    while (mark == 0) mark = random();
    const std::string sql = "PRAGMA application_id = " + std::to_string(static_cast<std::int32_t>(mark));
    if ((rc = Query(db_, sql.c_str(), nullptr)) != SQLITE_OK) return rc;
  }
  rows.clear();
  if ((rc = Query(db_, "PRAGMA user_version", &rows)) != SQLITE_OK) return rc;
  commitCount_ = rows.empty() || rows[0].empty() ? 0 : static_cast<std::uint32_t>(std::stoll(rows[0][0]));
  if ((rc = Query(db_, "PRAGMA journal_mode=WAL", nullptr)) != SQLITE_OK) return rc;
  if ((rc = Query(db_, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) return rc;
  if (!hasTable && (rc = Query(db_, kCreateTable, nullptr)) != SQLITE_OK) return rc;
  const char* statements[3] = {
      ("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
      "DELETE FROM prefs WHERE key = ?1",
      "DELETE FROM prefs",
  };
  sqlite3_stmt** targets[3] = {&upsert_, &delete_, &deleteAll_};
  for (int i = 0; i < 3; ++i)
    if ((rc = sqlite3_prepare_v3(db_, statements[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr)) != SQLITE_OK)
      return rc;
  return SQLITE_OK;
}

void SqlitePrefStore::StartWriting() {
  int persistWal = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int) {
        static_cast<SqlitePrefStore*>(self)->Checkpoint();
        return SQLITE_OK;
      },
      this);
  std::string why;
  copier_ = WalCopier::Start(FileName(path_), &why);
  if (!copier_ && !why.empty())
    log::Info("Preferences: saves are copied into " + Quoted(path_) + " by the thread that saves (" + why + ")");
  // A log left by a run that ended abruptly goes into the file now, not at the first save.
  Checkpoint();
}

void SqlitePrefStore::CloseStatements() {
  for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

SqlitePrefStore::OpenResult SqlitePrefStore::Open(const std::string& path) {
  OpenResult result;
  std::error_code ec;
  const bool existed = fs::exists(path, ec);
  if (existed && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0)
    log::Warning("Preferences: " + Quoted(path) + " is empty (0 bytes), so no preferences were saved in it; it starts anew");
  std::unique_ptr<SqlitePrefStore> store;
  bool hasTable = false;
  const bool logUsable = SetAsideForeignLog(path);
  // Writing first; a file that exists but cannot be written (its folder read-only, no room for
  // its log) is still read, and the store tries again to write it at every save.
  for (Access access : {Access::Write, Access::Read, Access::Immutable}) {
    if (access != Access::Write && !existed) break;
    if (access != Access::Immutable && !logUsable) continue;
    sqlite3* db = nullptr;
    std::string why;
    const OpenStatus status = Connect(path, access, &db, &hasTable, &why, &result.salvaged);
    if (status == OpenStatus::Damaged) {
      result.status = status;
      result.reason = why;
      return result;
    }
    if (status != OpenStatus::Ok) {
      if (result.reason.empty()) result.reason = why;
      continue;
    }
    store.reset(new SqlitePrefStore(path, db));
    store->readOnly_ = access != Access::Write || sqlite3_db_readonly(db, "main") == 1;
    if (store->readOnly_) {
      if (access == Access::Immutable && fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0)
        log::Info("Preferences: " + Quoted(path + "-wal") + " cannot be read; the values are those of " + Quoted(path));
      if (!hasTable) {
        result.reason = "the file is read-only";
        return result;
      }
      break;
    }
    const int rc = store->PrepareWriting(hasTable);
    if (rc == SQLITE_OK) break;
    why = ErrorText(db, rc);
    store.reset();
    if (IsDamage(rc)) {
      result.status = OpenStatus::Damaged;
      result.reason = why;
      return result;
    }
    result.reason = why;
  }
  if (!store) return result;
  sqlite3* db = store->db_;
  int rc = SQLITE_OK;

  std::vector<std::string> skipped;
  rc = ReadRows(db, &store->values_, &skipped, &store->rewriteKeys_);
  if (rc != SQLITE_OK) {
    result.reason = ErrorText(db, rc);
    result.status = IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    return result;
  }

  if (!skipped.empty()) {
    std::string list;
    for (std::size_t i = 0; i < skipped.size() && i < 5; ++i) list += (i ? ", " : "") + skipped[i];
    if (skipped.size() > 5) list += ", ...";
    log::Warning("Preferences: skipped " + std::to_string(skipped.size()) + " unreadable entries in " + Quoted(path) +
                 " (" + list + "); they read as their defaults");
  }
  if (store->readOnly_) {
    if (result.reason.empty()) result.reason = "the file is read-only";
    log::Warning("Preferences: " + Quoted(path) + " cannot be written (" + result.reason +
                 "); its values are read, changes are kept in memory and saved as soon as it can be written");
    store->notStoredReason_ = path + " cannot be written";
  } else {
    store->StartWriting();
  }
  result.reason.clear();
  result.store = std::move(store);
  result.status = OpenStatus::Ok;
  return result;
}

// While the file cannot be written every save is tried on a fresh connection for writing; once
// one opens, the first commit makes the file hold everything in memory.
bool SqlitePrefStore::TryWritable() {
  if (!SetAsideForeignLog(path_)) return false;
  sqlite3* db = nullptr;
  bool hasTable = false;
  std::string why;
  if (Connect(path_, Access::Write, &db, &hasTable, &why) != OpenStatus::Ok) return false;
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close(db);
    return false;
  }
  sqlite3* readConnection = db_;
  db_ = db;
  if (PrepareWriting(hasTable) != SQLITE_OK) {
    CloseStatements();
    sqlite3_close(db_);
    db_ = readConnection;
    return false;
  }
  sqlite3_close(readConnection);
  readOnly_ = false;
  rewriteAll_ = true;
  notStoredReason_.clear();
  StartWriting();
  log::Warning("Preferences: " + Quoted(path_) + " can be written again; saving is on");
  return true;
}

bool SqlitePrefStore::Exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  error_ = ErrorText(db_, rc);
  return false;
}

bool SqlitePrefStore::Step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  const bool ok = rc == SQLITE_DONE;
  if (!ok) error_ = ErrorText(db_, rc);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return ok;
}

// PASSIVE never waits: a reader that holds an older state of the file (a backup tool) only
// delays the copy to a later commit, and the commit itself is already safe in the log.
void SqlitePrefStore::Checkpoint() {
  if (copier_)
    copier_->Request();
  else
    ReportCopy(WalCopier::Copy(db_));
}

void SqlitePrefStore::WaitForCopy() {
  if (!copier_) return;
  copier_->Wait();
  WalCopier::Outcome outcome;
  if (copier_->TakeOutcome(&outcome)) ReportCopy(outcome);
}

// Said on the caller's thread (the log is not the copier's to write), once until the file
// catches up again.
void SqlitePrefStore::ReportCopy(const WalCopier::Outcome& outcome) {
  const bool behind = outcome.behind();
  if (behind && !fileBehind_) {
    const std::string why = outcome.rc != SQLITE_OK ? outcome.error : "another connection is reading it";
    log::Info("Preferences: the last save is still only in " + Quoted(path_ + "-wal") + " (" + why +
              "); it goes into " + Quoted(path_) + " with a later save");
  }
  fileBehind_ = behind;
}

bool SqlitePrefStore::BackendBegin() {
  if (readOnly_ && !TryWritable()) return true;  // kept in memory
  WalCopier::Outcome copied;
  if (copier_ && copier_->TakeOutcome(&copied)) ReportCopy(copied);
  if (!Exec("BEGIN IMMEDIATE")) return false;
  if (!rewriteAll_) return true;
  bool ok = Step(deleteAll_);
  for (auto it = values_.begin(); ok && it != values_.end(); ++it) ok = BackendWrite(it->first, it->second);
  if (ok) {
    rewriteAll_ = false;
    return true;
  }
  const std::string why = error_;
  BackendRollback();
  error_ = why;
  return false;
}

bool SqlitePrefStore::BackendCommit() { return readOnly_ || Commit(); }

bool SqlitePrefStore::Commit() {
  const std::string count = "PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(commitCount_ + 1));
  if (!Exec(count.c_str()) || !Exec("COMMIT")) return false;
  ++commitCount_;
  return true;
}

// A write outside a group is a commit of its own, counted like every other.
bool SqlitePrefStore::Alone(sqlite3_stmt* stmt) {
  if (!sqlite3_get_autocommit(db_)) return Step(stmt);
  if (!Exec("BEGIN IMMEDIATE")) {
    sqlite3_clear_bindings(stmt);
    return false;
  }
  if (Step(stmt) && Commit()) return true;
  const std::string why = error_;
  BackendRollback();
  error_ = why;
  return false;
}

void SqlitePrefStore::BackendRollback() {
  if (readOnly_) return;
  // Some failures (a full disk, an I/O error) already ended the transaction.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqlitePrefStore::BackendWrite(const std::string& key, const PrefValue& value) {
  if (readOnly_) return true;
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
    sqlite3_bind_double(upsert_, 3, StoredFloat(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  return Alone(upsert_);
}

bool SqlitePrefStore::BackendDelete(const std::string& key) {
  if (readOnly_) return true;
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return Alone(delete_);
}

bool SqlitePrefStore::BackendDeleteAll() { return readOnly_ || Alone(deleteAll_); }

namespace {

// The files the library keeps beside a database: its write-ahead log and index, and the rollback
// journal of a file that is not in WAL mode.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames the file and its companions to "<path>.damaged-<n>" (the first free n).
// Returns the new name, or empty when the file could not be moved out of the way.
std::string MoveAside(const std::string& path, std::string* reason) {
  std::error_code ec;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path + ".damaged-" + std::to_string(n);
    bool free = !fs::exists(aside, ec);
    for (const char* suffix : kCompanions) free = free && !fs::exists(aside + suffix, ec);
    if (free) break;
  }
  fs::rename(path, aside, ec);
  if (ec) {
    *reason = ec.message();
    return {};
  }
  for (const char* suffix : kCompanions) {
    const std::string from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    // A log left beside the new file would be replayed into it; it must go either way.
    if (ec) fs::remove(from, ec);
    if (ec) {
      *reason = "could not move " + Quoted(from) + ": " + ec.message();
      return {};
    }
  }
  return aside;
}

// `why` for the log; `shortReason` for the player, as the store's notStoredReason.
std::unique_ptr<PrefStore> InMemory(const std::string& why, std::string shortReason) {
  log::Warning("Preferences: " + why + "; keeping preferences in memory only, they will not be saved");
  return std::make_unique<MemoryPrefStore>(std::move(shortReason));
}

std::string FolderProblem(const fs::path& folder) {
  std::error_code ec;
  const std::string name = folder.empty() ? "the current folder" : folder.string();
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return name + " is not a folder";
  return name + " cannot be written";
}

}  // namespace

std::unique_ptr<PrefStore> OpenPrefStore(const std::string& path) {
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec)
      return InMemory("could not create the folder " + Quoted(folder.string()) + " (" + ec.message() + ")",
                      FolderProblem(folder));
  }

  // Which companions are the file's own: looking into a damaged file in WAL mode makes an empty
  // log and an index, and those must not be taken for part of it.
  std::vector<std::string> ownCompanions;
  for (const char* suffix : kCompanions)
    if (fs::exists(path + suffix, ec)) ownCompanions.push_back(path + suffix);

  SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(path);
  if (opened.status == SqlitePrefStore::OpenStatus::Ok) return std::move(opened.store);
  if (opened.status == SqlitePrefStore::OpenStatus::Failed) {
    const bool folderWritable = ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
    return InMemory("could not open " + Quoted(path) + " (" + opened.reason + ")",
                    folderWritable ? path + " cannot be opened" : FolderProblem(folder));
  }

  for (const char* suffix : kCompanions) {
    const std::string companion = path + suffix;
    if (std::find(ownCompanions.begin(), ownCompanions.end(), companion) == ownCompanions.end())
      fs::remove(companion, ec);
  }
  std::string moveError;
  const std::string aside = MoveAside(path, &moveError);
  if (aside.empty())
    return InMemory(Quoted(path) + " is damaged (" + opened.reason + ") and could not be moved aside (" + moveError +
                    ")", path + " is damaged and cannot be moved aside");
  log::Warning("Preferences: " + Quoted(path) + " is damaged (" + opened.reason + "); moved it to " + Quoted(aside) +
               " and started with empty preferences");

  std::map<std::string, PrefValue> salvaged = std::move(opened.salvaged);
  opened = SqlitePrefStore::Open(path);
  if (opened.status == SqlitePrefStore::OpenStatus::Ok) {
    if (!salvaged.empty()) {
      PrefStore& store = *opened.store;
      const bool stored = store.Transaction([&] {
        for (const auto& [key, value] : salvaged) {
          if (const int* i = std::get_if<int>(&value))
            store.SetInt(key, *i);
          else if (const float* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
          else
            store.SetString(key, std::get<std::string>(value));
        }
      });
      log::Warning("Preferences: " + std::to_string(salvaged.size()) + " values read from " + Quoted(aside) +
                   (stored ? " are in the new file" : " are kept in memory"));
    }
    return std::move(opened.store);
  }
  return InMemory("could not create a new " + Quoted(path) + " (" + opened.reason + ")", path + " cannot be created");
}

}  // namespace eng
