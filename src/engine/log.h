#pragma once
// The engine log: info and warning lines to the terminal (stderr), to a log file when one is set,
// and to a capture that tests read. The terminal shows only the warnings meant for the player,
// unless it is verbose; the file and the captures get every line.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning };
// Who a warning is for: the player, or the game's developers (shown on the terminal only when
// it is verbose).
enum class LogAudience { User, Developer };

struct LogLine {
  LogLevel level;
  std::string text;
  LogAudience audience = LogAudience::User;
};

class LogFile;

namespace log {
void Info(std::string_view text);
void Warning(std::string_view text, LogAudience audience = LogAudience::User);
// The warning, unless one with the same key was written since the last scene load. Mostly a
// scene without one of its managers: a note for the game's developers.
void WarningOnce(const void* key, std::string_view text, LogAudience audience = LogAudience::Developer);
// Every key may warn again; the world calls this when a scene unloads.
void ForgetWarningsOnce();
// Verbose: every line goes to the terminal, not only the player's warnings.
void SetVerbose(bool verbose);
// Quiet: nothing goes to the terminal (captures in tests).
void SetQuiet(bool quiet);
// Every line also goes to `file` from now on, which the log keeps until it is replaced (null:
// no file).
void SetFile(std::unique_ptr<LogFile> file);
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
  friend void Emit(LogLevel, LogAudience, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* outer_;
  bool wasQuiet_;
};

}  // namespace eng
