/*
 * Appends time-stamped lines to a file and keeps its size near a cap. Open sets an already full
 * file aside under the suffix ".1" and measures what remains. Write adds up the bytes in size_ and
 * calls Rotate before a line that would pass the cap. If reopening fails there, later writes do
 * nothing.
 */
#include "engine/log_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

LogFile::~LogFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LogFile::Open(const std::string& path, long capBytes, std::string* error) {
  if (file_ != nullptr) std::fclose(file_);
  path_ = path;
  cap_ = capBytes > 0 ? capBytes : kDefaultCapBytes;
  std::error_code ec;
  const auto existing = fs::file_size(path, ec);
  // On failure file_size returns the largest value, which would pass the comparison, so ec is
  // tested first.
  if (!ec && existing >= static_cast<std::uintmax_t>(cap_)) fs::rename(path, path + ".1", ec);
  file_ = std::fopen(path.c_str(), "ae");
  if (file_ == nullptr) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  // The position after opening for append is not guaranteed to be the end, and ftell needs it
  // there to give the size.
  std::fseek(file_, 0, SEEK_END);
  size_ = std::ftell(file_);
  if (size_ < 0) size_ = 0;
  return true;
}

void LogFile::Rotate() {
  std::fclose(file_);
  std::error_code ec;
  fs::rename(path_, path_ + ".1", ec);
  // When the old file cannot be set aside, starting it over still keeps the size capped.
  file_ = std::fopen(path_.c_str(), ec ? "we" : "ae");
  size_ = 0;
}

void LogFile::Write(std::string_view prefix, std::string_view text) {
  if (file_ == nullptr) return;
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  const long length = static_cast<long>(std::strlen(stamp) + prefix.size() + text.size() + 1);
  // With a cap of 100, a 20-byte line at size 90 rotates first. A line longer than the cap still
  // goes whole into an empty file.
  if (size_ > 0 && size_ + length > cap_) {
    Rotate();
    if (file_ == nullptr) return;
  }
  const int written = std::fprintf(file_, "%s%.*s%.*s\n", stamp, static_cast<int>(prefix.size()), prefix.data(),
                                   static_cast<int>(text.size()), text.data());
  // Flushed at once so the file holds every line up to a crash.
  std::fflush(file_);
  if (written > 0) size_ += written;
}

}  // namespace eng
