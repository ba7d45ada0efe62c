#pragma once
// The preference store in a SQLite file, in the one-table format described at OpenPrefStore.
// Every value is read into memory when the file is opened; writes go through prepared
// statements (keys and values are always bound, never part of the SQL text). Every commit is
// safe in the write-ahead log at once; a thread of the store then copies the log into the file,
// so the file alone holds the last save as soon as that copy is done, and the one who saves never
// waits for the disk. The file's header carries a mark of its own and counts the commits, so
// that a log beside it that another database wrote is set aside instead of being replayed into it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/prefs.h"
#include "engine/wal_copier.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefStore final : public PrefStore {
 public:
  enum class OpenStatus { Ok, Damaged, Failed };
  struct OpenResult {
    std::unique_ptr<SqlitePrefStore> store;  // set when status is Ok
    OpenStatus status = OpenStatus::Failed;
    std::string reason;  // why the file could not be used
    // Damaged only: the values its prefs table still gave whole (a table of another shape, or a
    // file that failed the consistency check).
    std::map<std::string, PrefValue> salvaged;
  };

  // Opens or creates the file (its folder must exist) and loads its values. Damaged means the
  // library found the file not to be a database, corrupt, of a foreign format, or without the
  // prefs table's shape; Failed means it could not be opened or created for another reason (no
  // permission, a missing folder, a lock held too long), which is never damage. A file that can
  // be read but not written opens read-only: changes stay in memory (notStoredReason says so)
  // and every save tries again to open it for writing, then stores everything at once.
  static OpenResult Open(const std::string& path);
  ~SqlitePrefStore() override;

  const std::string& path() const { return path_; }
  // Returns once every commit made so far is in the file alone (or the copy found it held back
  // by a reader, which it says); closing the store does the same.
  void WaitForCopy();

 protected:
  bool BackendBegin() override;
  bool BackendCommit() override;
  void BackendRollback() override;
  bool BackendWrite(const std::string& key, const PrefValue& value) override;
  bool BackendDelete(const std::string& key) override;
  bool BackendDeleteAll() override;
  std::string BackendError() const override { return error_; }

 private:
  enum class Access { Write, Read, Immutable };
  SqlitePrefStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}
  // Opens a connection and checks the file and its table; *db is set only on Ok.
  static OpenStatus Connect(const std::string& path, Access access, sqlite3** db, bool* hasTable, std::string* reason,
                            std::map<std::string, PrefValue>* salvaged = nullptr);
  int PrepareWriting(bool hasTable);
  void StartWriting();
  void CloseStatements();
  bool TryWritable();
  bool Exec(const char* sql);
  bool Step(sqlite3_stmt* stmt);
  bool Commit();
  bool Alone(sqlite3_stmt* stmt);
  void Checkpoint();
  void ReportCopy(const WalCopier::Outcome& outcome);

  std::string path_;
  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string error_;
  bool fileBehind_ = false;  // the last checkpoint left commits in the -wal file only
  bool readOnly_ = false;    // db_ reads only; writes are kept in memory
  bool rewriteAll_ = false;  // the next commit first makes the file hold every value in memory
  std::uint32_t commitCount_ = 0;  // the file's user_version: commits made to it
  std::unique_ptr<WalCopier> copier_;  // null: the log is copied on the caller's thread
};

}  // namespace eng
