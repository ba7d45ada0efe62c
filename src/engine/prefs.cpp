/*
 * Keeps typed values in a map and carries each change to a backend through virtual hooks. Outside
 * a transaction, a write or delete changes the map first and undoes that change if the hook fails.
 * Inside one, before_ collects the earlier values, the first failed hook sets failed_ and stops
 * further write and delete hooks, and the outermost Transaction commits or restores the map from
 * before_. Reads use the map alone. ReportFailure and ReportSaved share failing_, which decides
 * whether a failure is logged as a warning or as information.
 */
#include "engine/prefs.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/log.h"
#include "engine/number_text.h"

namespace eng {

namespace {

// Exact conversions between the kinds, for a key stored with another kind than its reader's: a
// whole number from a float that holds one or from its exact text, a float from a whole number it
// holds exactly or from its text, a text from a number. Anything else has no value.
std::optional<int> AsInt(const PrefValue& v) {
  if (const float* f = std::get_if<float>(&v)) {
    // The upper bound is exclusive because the largest int, 2147483647, has no float of its own:
    // it rounds to 2147483648, and casting that to int is undefined. A held 19.0 gives 19; 19.5
    // truncates to 19, differs, and gives no value.
    if (std::isfinite(*f) && std::trunc(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f)
      return static_cast<int>(*f);
    return std::nullopt;
  }
  const std::string& s = std::get<std::string>(v);
  int i = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
  // The whole text must be used up: "19" gives 19, while "19 " stops early and " 19" or "+19" does
  // not parse. "2147483648" is refused as out of range.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return i;
}

std::optional<float> AsFloat(const PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) {
    const auto f = static_cast<float>(*i);
    // Compared as doubles, which hold every int and float exactly; comparing the int with the
    // float directly would round the int first and hide the loss. 16777217 becomes 16777216 as a
    // float, so it has no value here.
    if (static_cast<double>(f) == static_cast<double>(*i)) return f;
    return std::nullopt;
  }
  const std::string& s = std::get<std::string>(v);
  float f = 0;
  auto [end, ec] = eng::FromChars(s.data(), s.data() + s.size(), f);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return f;
}

std::optional<std::string> AsString(const PrefValue& v) {
  char buf[32];
  // Callers pass an int or a float; a string would make std::get throw. to_chars writes no
  // terminator, so res.ptr marks the end of the text.
  const auto res = std::holds_alternative<int>(v) ? std::to_chars(buf, buf + sizeof buf, std::get<int>(v))
                                                  : eng::ToChars(buf, buf + sizeof buf, std::get<float>(v));
  return std::string(buf, res.ptr);
}

std::string Describe(const PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) return "the whole number " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return "the number " + *AsString(*f);
  const std::string& s = std::get<std::string>(v);
  return "the text '" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "'";
}

template <class T>
const char* KindName() {
  if constexpr (std::is_same_v<T, int>) return "a whole number";
  if constexpr (std::is_same_v<T, float>) return "a number";
  return "a text";
}

}  // namespace

// A converted value is not put back into the map, so every later read converts again. The warning
// is per key, not per kind: once a key is in warnedKinds_, a read as yet another kind is silent.
template <class T>
T PrefStore::Read(const std::string& key, const T& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  std::optional<T> converted;
  if constexpr (std::is_same_v<T, int>) converted = AsInt(it->second);
  if constexpr (std::is_same_v<T, float>) converted = AsFloat(it->second);
  if constexpr (std::is_same_v<T, std::string>) converted = AsString(it->second);
  if (warnedKinds_.insert(key).second) {
    std::string read;
    if constexpr (std::is_same_v<T, std::string>) {
      // Appended piece by piece: GCC 12 warns (-Wrestrict) about "'" + a temporary string.
      read = "'";
      read += converted.value_or(defaultValue);
      read += '\'';
    } else
      read = *AsString(converted.value_or(defaultValue));
    log::Warning("Preferences: \"" + key + "\" holds " + Describe(it->second) + " where " + KindName<T>() +
                 " is read; read as " + (converted ? "" : "the default ") + read);
  }
  return converted.value_or(defaultValue);
}

namespace {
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

// Reached from a committed outermost transaction, not from a single write, so a lone Set that
// succeeds leaves failing_ as it was. A commit kept in memory only counts as not stored and does
// not end the failing state either.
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

int PrefStore::GetInt(const std::string& key, int defaultValue) const { return Read(key, defaultValue); }

float PrefStore::GetFloat(const std::string& key, float defaultValue) const { return Read(key, defaultValue); }

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Read(key, defaultValue);
}

namespace {
// The same kind and the same bits: 0 and -0 are different rows, and a NaN is the one it was.
template <class T>
bool Holds(const PrefValue& held, const T& value) {
  const T* v = std::get_if<T>(&held);
  if (v == nullptr) return false;
  if constexpr (std::is_same_v<T, float>)
    return std::memcmp(v, &value, sizeof value) == 0;
  else
    return *v == value;
}
}  // namespace

// An empty optional in before_ records that the key was absent. Later calls for the same key
// change nothing: a key holding 3, set to 5 and then to 7, still goes back to 3. The first call
// moves the value out of the map, so the caller must overwrite or erase that entry straight away.
void PrefStore::RememberOld(const std::string& key, std::map<std::string, PrefValue>::iterator it) {
  const auto [old, first] = before_.try_emplace(key);
  if (first && it != values_.end()) old->second = std::move(it->second);
}

template <class T>
void PrefStore::Set(const std::string& key, const T& value) {
  auto it = values_.find(key);
  if (inTransaction()) {
    // This comparison must come before RememberOld, which moves the held value out. Outside a
    // transaction there is no such shortcut, and an equal value is written again.
    if (it != values_.end() && Holds(it->second, value) && rewriteKeys_.count(key) == 0) return;
    RememberOld(key, it);
    if (it == values_.end())
      it = values_.emplace(key, value).first;
    else
      it->second = value;
    // After a failed write the group is lost anyway; the rest goes to memory only and is
    // restored when the group ends.
    if (!failed_ && !BackendWrite(key, it->second)) failed_ = true;
    return;
  }
  std::optional<PrefValue> old;
  if (it == values_.end()) {
    it = values_.emplace(key, value).first;
  } else {
    old = std::move(it->second);
    it->second = value;
  }
  if (BackendWrite(key, it->second)) return;
  // An empty `old` means this call created the key, so undoing it removes the entry instead of
  // leaving a value behind.
  if (old)
    it->second = std::move(*old);
  else
    values_.erase(it);
  ReportFailure("Preferences: could not write \"" + key + "\"; it keeps its previous value", BackendError());
}

// The header's inline setters call Set from other source files, which cannot see its body; these
// instantiations give them something to link to.
template void PrefStore::Set<int>(const std::string&, const int&);
template void PrefStore::Set<float>(const std::string&, const float&);
template void PrefStore::Set<std::string>(const std::string&, const std::string&);

void PrefStore::DeleteKey(const std::string& key) {
  auto it = values_.find(key);
  if (inTransaction()) {
    if (it != values_.end()) {
      RememberOld(key, it);
      values_.erase(it);
    }
    // Also when the key is not held: the file may have a row for it that did not read.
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
    // A key added earlier in this transaction already has an empty entry in before_ and keeps it,
    // so a rollback removes that key rather than bringing it back.
    for (auto it = values_.begin(); it != values_.end(); ++it) RememberOld(it->first, it);
    values_.clear();
    if (!failed_ && !BackendDeleteAll()) failed_ = true;
    return;
  }
  auto old = std::move(values_);
  // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
  values_.clear();
  if (BackendDeleteAll()) return;
  values_ = std::move(old);
  ReportFailure("Preferences: could not delete all keys; every key keeps its previous value", BackendError());
}

// A nested call has no rollback of its own. If its `writes` throws and the outer function catches
// that, the nested changes made so far stay in the group and are committed or dropped with it.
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
  before_.clear();
  failed_ = false;
  depth_ = 1;
  // Needs before_ as the group left it, so it runs before anything clears it. Both an exception
  // and a failed commit end here.
  auto abandon = [this] {
    BackendRollback();
    for (auto& entry : before_) {
      if (entry.second)
        values_[entry.first] = std::move(*entry.second);
      else
        values_.erase(entry.first);
    }
    before_.clear();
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
  // Once a hook has failed, the commit is not attempted, so a partial group goes straight to the
  // rollback.
  if (failed_ || !BackendCommit()) {
    // Read before the rollback, which may reset the backend's error.
    const std::string reason = BackendError();
    abandon();
    ++saveCounts_.notStored;
    ReportFailure("Preferences: could not save the changes; kept the values from before", reason);
    return false;
  }
  before_.clear();
  failed_ = false;
  // The result is true even when notStoredReason_ is set: the group succeeded in memory, and only
  // the count shows that it was not stored.
  ReportSaved();
  return true;
}

}  // namespace eng
