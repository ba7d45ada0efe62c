#pragma once
// Copies a database's write-ahead log into the file on a thread of its own, through a
// connection of its own, so that the one who commits never waits for the disk's syncs. Every
// Request() is followed by a copy that starts after it; requests made while a copy runs are
// served together by the next one. Only the thread touches its connections.
//
// A commit that finds the whole log copied starts the log over, and the library then syncs the
// new log's header on the committer's thread. So the thread also holds a read of the newest
// state, which lets no commit start the log over, until the log has grown to kRestartFrames.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace eng {

class WalCopier {
 public:
  // How a copy went: the frames in the log and those of them now in the file, or the library's
  // error when it could not copy.
  struct Outcome {
    int rc = 0;
    int logFrames = 0;
    int copiedFrames = 0;
    std::string error;
    bool behind() const { return rc != 0 || copiedFrames != logFrames; }
  };

  // Null when this build has no threads, or when the file cannot be opened again or no thread
  // started (then *reason says why): the owner then copies on its own connection.
  static std::unique_ptr<WalCopier> Start(const std::string& name, std::string* reason);
  // Finishes the copies asked for, then closes the connections.
  ~WalCopier();
  WalCopier(const WalCopier&) = delete;
  WalCopier& operator=(const WalCopier&) = delete;

  // Wakes the thread; returns at once.
  void Request();
  // Returns once every copy asked for so far is done.
  void Wait();
  // The outcome of the latest copy done since the last call, if any and no copy is still to come.
  bool TakeOutcome(Outcome* outcome);

  // One copy on `db`, which never waits for readers or the writer.
  static Outcome Copy(sqlite3* db);

 private:
  WalCopier(sqlite3* db, sqlite3* pin) : db_(db), pin_(pin) {}
  void Run();

  // About 4 MiB of 4 KiB pages: a few hundred saves of a mine between two syncs on the
  // committer's thread.
  static constexpr int kRestartFrames = 1024;

  sqlite3* db_;   // copies
  sqlite3* pin_;  // holds the read
  int logFrames_ = 0;  // the log's length at the last copy
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::uint64_t requested_ = 0, finished_ = 0;  // requests made; the last one the copies served
  bool stopping_ = false;
  bool fresh_ = false;  // last_ is not taken yet
  Outcome last_;
  std::thread thread_;
};

}  // namespace eng
