#pragma once
// A log file that stays small: each line is appended with the time it was written, and once the
// file would grow past its cap it becomes "<path>.1" (replacing the older one) and a new file
// starts. So the newest lines and one older file of them are kept, at most about twice the cap.
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

class LogFile {
 public:
  static constexpr long kDefaultCapBytes = 1 << 20;

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Opens `path` for appending; a file already over the cap is set aside first. False, with the
  // reason, when it cannot be written.
  bool Open(const std::string& path, long capBytes, std::string* error);
  // One line; the text may hold line breaks. Lines that cannot be written are dropped.
  void Write(std::string_view prefix, std::string_view text);
  const std::string& path() const { return path_; }

 private:
  void Rotate();

  std::string path_;
  std::FILE* file_ = nullptr;
  long size_ = 0;
  long cap_ = kDefaultCapBytes;
};

}  // namespace eng
