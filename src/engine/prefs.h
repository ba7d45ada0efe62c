#pragma once
// The preference store: ints, floats and strings under string keys.
//
// Reads come from memory; writes go to the backend at once, or, inside Transaction(), all
// together as one commit. Inside a transaction a value the store already holds (the same kind,
// bit for bit) is not written again: its row already holds it. A failed commit rolls back both
// the backend and the values in memory and is reported by Transaction() returning false; the
// store then holds exactly what it held before. The first failure is a warning in the log, later
// ones are information until a save is stored again, which is a warning too: a full disk gives
// two warnings, not one per save.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

namespace eng {

using PrefValue = std::variant<int, float, std::string>;

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  // A key stored with another kind reads by an exact conversion (the text "19" or the float 19
  // as the whole number 19), or as the default when there is none; either way once with a warning.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  const std::map<std::string, PrefValue>& values() const { return values_; }

  void SetInt(const std::string& key, int value) { Set<int>(key, value); }
  void SetFloat(const std::string& key, float value) { Set<float>(key, value); }
  void SetString(const std::string& key, const std::string& value) { Set<std::string>(key, value); }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Runs `writes` as one all-or-nothing group. Nested calls join the outer group and return
  // whether it has failed so far; only the outermost result says whether the group was saved.
  // When the backend cannot start a group, `writes` does not run and the result is false.
  bool Transaction(const std::function<void()>& writes);
  bool inTransaction() const { return depth_ > 0; }

  // Empty while saves reach the device. Otherwise saves stay in memory, and this says why in a
  // few words for the player ("/home/ann/.local/share/rover cannot be written").
  const std::string& notStoredReason() const { return notStoredReason_; }

  // Outermost transactions so far: stored on the device, or not (failed, or kept in memory only).
  struct SaveCounts {
    int stored = 0;
    int notStored = 0;
  };
  const SaveCounts& saveCounts() const { return saveCounts_; }

 protected:
  // Backend hooks. Each returns false on failure.
  virtual bool BackendBegin() { return true; }
  virtual bool BackendCommit() { return true; }
  virtual void BackendRollback() {}
  virtual bool BackendWrite(const std::string& key, const PrefValue& value) = 0;
  virtual bool BackendDelete(const std::string& key) = 0;
  virtual bool BackendDeleteAll() = 0;
  // What went wrong in the last failed hook, for the warning; empty when there is nothing to add.
  virtual std::string BackendError() const { return {}; }

  std::map<std::string, PrefValue> values_;
  // Keys whose stored row may not be in the form a write gives it (read from a file another
  // version wrote): they are written even when the value they are set to is the one held.
  std::set<std::string> rewriteKeys_;
  std::string notStoredReason_;

 private:
  template <class T>
  void Set(const std::string& key, const T& value);
  // Inside a transaction: keeps the value `key` had before the transaction, the first time it changes.
  void RememberOld(const std::string& key, std::map<std::string, PrefValue>::iterator it);
  template <class T>
  T Read(const std::string& key, const T& defaultValue) const;
  void ReportFailure(const std::string& text, const std::string& reason);
  void ReportSaved();
  int depth_ = 0;
  bool failing_ = false;  // the last save or write failed; said once
  SaveCounts saveCounts_;
  mutable std::set<std::string> warnedKinds_;  // keys whose kind did not fit a read, warned once
  bool failed_ = false;
  // What the keys changed in this transaction held before it (nothing: the key was absent),
  // restored when it fails.
  std::map<std::string, std::optional<PrefValue>> before_;
};

// Values in memory only: tests, and the fallback when no file can be opened (which gives the
// reason it is not stored).
class MemoryPrefStore final : public PrefStore {
 public:
  explicit MemoryPrefStore(std::string notStoredReason = {}) { notStoredReason_ = std::move(notStoredReason); }
  // Makes every following commit fail, as a full disk would.
  void SetFailWrites(bool fail) { failWrites_ = fail; }
  // Saves are kept (or no longer kept) in memory only, as when a folder turns read-only or writable.
  void SetNotStoredReason(std::string reason) { notStoredReason_ = std::move(reason); }

 protected:
  bool BackendCommit() override { return !failWrites_; }
  bool BackendWrite(const std::string&, const PrefValue&) override { return !failWrites_; }
  bool BackendDelete(const std::string&) override { return !failWrites_; }
  bool BackendDeleteAll() override { return !failWrites_; }

 private:
  bool failWrites_ = false;
};

// A SQLite file with one table:
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL)
// Every commit is copied from the write-ahead log into the file itself at once, so the file alone
// holds the last save. The header's application_id marks the file as this store and its
// user_version counts the commits; a -wal file that does not follow on from them was written for
// another database (or another state of this one) and is moved aside to "<file>.foreign-<n>-wal"
// with a warning instead of being replayed. A damaged file (not a database, corrupt, of a foreign format, or without
// the table's shape) is moved aside (to "<file>.damaged-<n>", with its -wal, -shm and -journal
// companions) with a warning, and the store starts with the values its table still gave whole.
// A file that cannot be opened (no permission) is left where it is and the store lives in
// memory; one that can be read but not written is read, and saved to as soon as it can be
// written. Creates the file's folder when it is missing. Never null.
class SqlitePrefStore;
std::unique_ptr<PrefStore> OpenPrefStore(const std::string& path);

}  // namespace eng
