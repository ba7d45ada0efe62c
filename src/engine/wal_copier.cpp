#include "engine/wal_copier.h"

#include <sqlite3.h>

#include <system_error>

namespace eng {

namespace {
// As the writer's: long enough to ride out another connection's lock on opening.
constexpr int kBusyTimeoutMs = 2000;
}  // namespace

std::unique_ptr<WalCopier> WalCopier::Start(const std::string& name, std::string* reason) {
  // A library built without threads (the browser's) must not be used from a second one.
  if (sqlite3_threadsafe() == 0) return nullptr;
  sqlite3* db[2] = {nullptr, nullptr};
  for (sqlite3*& c : db) {
    int rc = sqlite3_open_v2(name.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(c, 1);
      sqlite3_busy_timeout(c, kBusyTimeoutMs);
      // The copies sync as the writer's did; the first read opens the log, a connection that
      // never read the file has none to copy.
      rc = sqlite3_exec(c, "PRAGMA synchronous=NORMAL; PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
      *reason = c != nullptr && sqlite3_errcode(c) == rc ? sqlite3_errmsg(c) : sqlite3_errstr(rc);
      sqlite3_close(db[0]);
      sqlite3_close(db[1]);
      return nullptr;
    }
  }
  std::unique_ptr<WalCopier> copier(new WalCopier(db[0], db[1]));
  try {
    copier->thread_ = std::thread([c = copier.get()] { c->Run(); });
  } catch (const std::system_error& e) {
    *reason = e.what();
    return nullptr;  // the destructor closes the connections; no thread to join
  }
  return copier;
}

WalCopier::~WalCopier() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // The pin goes first: the store's own connection, closing last, then copies the rest and
  // removes the log.
  sqlite3_close(pin_);
  sqlite3_close(db_);
}

void WalCopier::Request() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requested_;
  }
  wake_.notify_one();
}

void WalCopier::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return finished_ == requested_; });
}

bool WalCopier::TakeOutcome(Outcome* outcome) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A copy that ran while a commit landed can find the file behind only for that moment (the
  // commit came after the read that pins the log was taken, or the committer held a read of its
  // own); a copy asked for after that commit follows, and it is the one that tells.
  if (!fresh_ || finished_ != requested_) return false;
  *outcome = last_;
  fresh_ = false;
  return true;
}

WalCopier::Outcome WalCopier::Copy(sqlite3* db) {
  Outcome o;
  o.rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &o.logFrames, &o.copiedFrames);
  if (o.rc != SQLITE_OK) o.error = sqlite3_errcode(db) == o.rc ? sqlite3_errmsg(db) : sqlite3_errstr(o.rc);
  return o;
}

void WalCopier::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || requested_ != finished_; });
    if (requested_ == finished_) return;  // stopping, nothing left to copy
    const std::uint64_t serving = requested_;
    lock.unlock();
    if (!sqlite3_get_autocommit(pin_)) sqlite3_exec(pin_, "COMMIT", nullptr, nullptr, nullptr);
    // Taken while the commits to copy are still only in the log, so that the read holds a mark
    // in it (a read of a wholly copied log holds none, and would not stop a restart); the
    // mark is the log's end, so it holds back no part of this copy.
    if (logFrames_ < kRestartFrames)
      sqlite3_exec(pin_, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    Outcome outcome = Copy(db_);
    logFrames_ = outcome.logFrames;
    lock.lock();
    finished_ = serving;
    last_ = std::move(outcome);
    fresh_ = true;
    done_.notify_all();
  }
}

}  // namespace eng
