#include "engine/sqlite_pref_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Long enough to ride out another connection's save, short enough not to freeze the game.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL)";

bool IsDamage(int rc, bool fileExisted) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    case SQLITE_CANTOPEN:
      return fileExisted;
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
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  // Near the ends of the range the nearest double can lie outside it; then keep the exact value.
  if (res.ec == std::errc() && std::from_chars(buf, res.ptr, d).ec == std::errc() && std::fabs(d) <= FLT_MAX &&
      static_cast<float>(d) == f)
    return d;
  return f;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

SqlitePrefStore::~SqlitePrefStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  sqlite3_close(db_);
}

SqlitePrefStore::OpenResult SqlitePrefStore::Open(const std::string& path) {
  OpenResult result;
  std::error_code ec;
  const bool existed = fs::exists(path, ec);
  // The library reads names starting with "file:" as URIs; a plain path must stay a path.
  const std::string name = path.rfind("file:", 0) == 0 ? "./" + path : path;

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    result.reason = ErrorText(db, rc);
    result.status = IsDamage(rc, existed) ? OpenStatus::Damaged : OpenStatus::Failed;
    sqlite3_close(db);
    return result;
  }
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, db));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Closing would delete the -wal file even of a file found damaged; keep it until the file is
  // known to be good, so a damaged file is set aside whole.
  int persistWal = 1;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

  auto fail = [&](int code, std::string reason) {
    result.reason = std::move(reason);
    result.status = IsDamage(code, existed) ? OpenStatus::Damaged : OpenStatus::Failed;
    return std::move(result);
  };

  std::vector<std::vector<std::string>> rows;
  if ((rc = Query(db, "PRAGMA quick_check", &rows)) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
  if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
    result.reason = "failed its consistency check: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]);
    result.status = OpenStatus::Damaged;
    return result;
  }

  rows.clear();
  if ((rc = Query(db, "PRAGMA table_info(prefs)", &rows)) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
  const bool hasTable = !rows.empty();
  if (hasTable && !HasExpectedShape(rows)) {
    result.reason = "its prefs table has other columns";
    result.status = OpenStatus::Damaged;
    return result;
  }

  if (sqlite3_db_readonly(db, "main") == 1) {
    // The values are still worth reading; every save will fail and say so.
    if (!hasTable) {
      result.reason = "the file is read-only";
      return result;
    }
    log::Warning("Preferences: " + Quoted(path) + " is read-only; changes will not be saved");
    store->notStoredReason_ = path + " is read-only";
  } else {
    // Only now that the file is known to be ours is anything written to it. WAL keeps the last
    // commit intact through a crash; NORMAL is durable enough for that and does not persist in
    // the file, so it is set on every open.
    if ((rc = Query(db, "PRAGMA journal_mode=WAL", nullptr)) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    if ((rc = Query(db, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    if (!hasTable && (rc = Query(db, kCreateTable, nullptr)) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
  }

  const char* statements[3] = {
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
      "DELETE FROM prefs WHERE key = ?1",
      "DELETE FROM prefs",
  };
  sqlite3_stmt** targets[3] = {&store->upsert_, &store->delete_, &store->deleteAll_};
  for (int i = 0; i < 3; ++i) {
    rc = sqlite3_prepare_v3(db, statements[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
  }

  sqlite3_stmt* select = nullptr;
  std::vector<std::string> skipped;
  if ((rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr)) == SQLITE_OK) {
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      // A key that is not text (NULL slips through a TEXT PRIMARY KEY) can never be asked for.
      if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
        skipped.push_back("a row without a text key");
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
        if (std::isinf(v) || std::fabs(v) <= FLT_MAX) value = static_cast<float>(v);
      } else if (kind == "string" && type == SQLITE_TEXT) {
        value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                            static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
      }
      if (value)
        store->values_[std::move(key)] = std::move(*value);
      else
        skipped.push_back(Quoted(key));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));

  if (!skipped.empty()) {
    std::string list;
    for (std::size_t i = 0; i < skipped.size() && i < 5; ++i) list += (i ? ", " : "") + skipped[i];
    if (skipped.size() > 5) list += ", ...";
    log::Warning("Preferences: skipped " + std::to_string(skipped.size()) + " unreadable entries in " + Quoted(path) +
                 " (" + list + "); they read as their defaults");
  }
  persistWal = 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  if (store->notStoredReason_.empty()) {
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int) {
          static_cast<SqlitePrefStore*>(self)->Checkpoint();
          return SQLITE_OK;
        },
        store.get());
    // A log left by a run that ended abruptly goes into the file now, not at the first save.
    store->Checkpoint();
  }
  result.store = std::move(store);
  result.status = OpenStatus::Ok;
  return result;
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
  int logFrames = 0, copiedFrames = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  const bool behind = rc != SQLITE_OK || copiedFrames != logFrames;
  if (behind && !fileBehind_) {
    const std::string why = rc != SQLITE_OK ? ErrorText(db_, rc) : "another connection is reading it";
    log::Info("Preferences: the last save is still only in " + Quoted(path_ + "-wal") + " (" + why +
              "); it goes into " + Quoted(path_) + " with a later save");
  }
  fileBehind_ = behind;
}

bool SqlitePrefStore::BackendBegin() { return Exec("BEGIN IMMEDIATE"); }

bool SqlitePrefStore::BackendCommit() { return Exec("COMMIT"); }

void SqlitePrefStore::BackendRollback() {
  // Some failures (a full disk, an I/O error) already ended the transaction.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqlitePrefStore::BackendWrite(const std::string& key, const PrefValue& value) {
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
  return Step(upsert_);
}

bool SqlitePrefStore::BackendDelete(const std::string& key) {
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return Step(delete_);
}

bool SqlitePrefStore::BackendDeleteAll() { return Step(deleteAll_); }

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

  opened = SqlitePrefStore::Open(path);
  if (opened.status == SqlitePrefStore::OpenStatus::Ok) return std::move(opened.store);
  return InMemory("could not create a new " + Quoted(path) + " (" + opened.reason + ")", path + " cannot be created");
}

}  // namespace eng
