#include "engine/prefs.h"

#include <utility>

#include "engine/log.h"

namespace eng {

namespace {
template <class T>
T Read(const std::map<std::string, PrefValue>& values, const std::string& key, const T& defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

std::string WithReason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + " (" + reason + ")";
}
}  // namespace

void PrefStore::ReportFailure(const std::string& text, const std::string& reason) {
  if (failing_) {
    log::Info(WithReason(text, reason));
    return;
  }
  failing_ = true;
  log::Warning(WithReason(text, reason) + "; every save tries again, and the log says when saving works again");
}

void PrefStore::ReportSaved() {
  if (!notStoredReason_.empty()) {
    ++saveCounts_.notStored;
    return;
  }
  ++saveCounts_.stored;
  if (!failing_) return;
  failing_ = false;
  log::Warning("Preferences: saving works again; this save is stored");
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const { return Read(values_, key, defaultValue); }

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
  return Read(values_, key, defaultValue);
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Read(values_, key, defaultValue);
}

void PrefStore::Set(const std::string& key, PrefValue value) {
  if (inTransaction()) {
    values_[key] = value;
    // After a failed write the group is lost anyway; the rest goes to memory only and is
    // restored from the snapshot when the group ends.
    if (!failed_ && !BackendWrite(key, value)) failed_ = true;
    return;
  }
  auto it = values_.find(key);
  std::optional<PrefValue> old;
  if (it != values_.end()) old = it->second;
  values_[key] = value;
  if (BackendWrite(key, value)) return;
  if (old)
    values_[key] = std::move(*old);
  else
    values_.erase(key);
  ReportFailure("Preferences: could not write \"" + key + "\"; it keeps its previous value", BackendError());
}

void PrefStore::DeleteKey(const std::string& key) {
  auto it = values_.find(key);
  if (inTransaction()) {
    if (it != values_.end()) values_.erase(it);
    if (!failed_ && !BackendDelete(key)) failed_ = true;
    return;
  }
  std::optional<PrefValue> old;
  if (it != values_.end()) {
    old = std::move(it->second);
    values_.erase(it);
  }
  if (BackendDelete(key)) return;
  if (old) values_[key] = std::move(*old);
  ReportFailure("Preferences: could not delete \"" + key + "\"; it keeps its previous value", BackendError());
}

void PrefStore::DeleteAll() {
  if (inTransaction()) {
    values_.clear();
    if (!failed_ && !BackendDeleteAll()) failed_ = true;
    return;
  }
  auto old = std::move(values_);
  values_.clear();
  if (BackendDeleteAll()) return;
  values_ = std::move(old);
  ReportFailure("Preferences: could not delete all keys; every key keeps its previous value", BackendError());
}

bool PrefStore::Transaction(const std::function<void()>& writes) {
  if (inTransaction()) {
    ++depth_;
    try {
      writes();
    } catch (...) {
      --depth_;
      throw;
    }
    --depth_;
    return !failed_;
  }

  if (!BackendBegin()) {
    ++saveCounts_.notStored;
    ReportFailure("Preferences: could not start saving; nothing was changed", BackendError());
    return false;
  }
  snapshot_ = values_;
  failed_ = false;
  depth_ = 1;
  auto abandon = [this] {
    BackendRollback();
    values_ = std::move(snapshot_);
    snapshot_.clear();
    failed_ = false;
    depth_ = 0;
  };
  try {
    writes();
  } catch (...) {
    abandon();
    log::Warning("Preferences: saving was interrupted; kept the values from before");
    throw;
  }
  depth_ = 0;
  if (failed_ || !BackendCommit()) {
    // Read before the rollback, which may reset the backend's error.
    const std::string reason = BackendError();
    abandon();
    ++saveCounts_.notStored;
    ReportFailure("Preferences: could not save the changes; kept the values from before", reason);
    return false;
  }
  snapshot_.clear();
  failed_ = false;
  ReportSaved();
  return true;
}

}  // namespace eng
