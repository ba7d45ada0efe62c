#pragma once
// The engine log: info and warning lines to stderr, and to a capture that tests read.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {
void Info(std::string_view text);
void Warning(std::string_view text);
// The warning, unless one with the same key was written since the last scene load.
void WarningOnce(const void* key, std::string_view text);
// Every key may warn again; the world calls this when a scene unloads.
void ForgetWarningsOnce();
// Lines go to stderr unless quiet; the game's headless runs keep them on.
void SetQuiet(bool quiet);
}  // namespace log

// Collects every line logged while it exists (captures nest; the innermost one sees all).
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  int Count(LogLevel level) const;
  int CountContaining(std::string_view text) const;
  bool Contains(std::string_view text) const { return CountContaining(text) > 0; }
  void Clear() { lines_.clear(); }

 private:
  friend void Emit(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* outer_;
  bool wasQuiet_;
};

}  // namespace eng
