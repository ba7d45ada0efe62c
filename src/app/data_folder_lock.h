#pragma once
// One game per data folder: an exclusive lock on "<folder>/prefs.lock", held for the life of the
// process. The system lets it go however the process ends, a kill included, so a lock never
// outlives its game and no stale lock file needs clearing.
#include <string>

namespace app {

class DataFolderLock {
 public:
  enum class Result {
    Held,         // this process holds it
    Busy,         // another process holds it
    Unavailable,  // the lock file can neither be made nor opened (see the error)
  };
  static constexpr const char* kFileName = "prefs.lock";

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Creates the folder when it is missing.
  Result Take(const std::string& folder, std::string* error);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace app
