/*
 * Sends each log line through Emit, which hands it to the captures, then the file, then perhaps
 * the terminal. The quiet and verbose switches affect the terminal alone. Captures form a stack
 * linked through outer_, with g_capture as its innermost entry. All of this is global state
 * without locking.
 */
#include "engine/log.h"

#include <cstdio>
#include <unordered_set>
#include <utility>

#include "engine/log_file.h"

namespace eng {

namespace {
LogCapture* g_capture = nullptr;
std::unique_ptr<LogFile> g_file;
bool g_quiet = false;
bool g_verbose = false;
// Keys are compared by address, so equal texts stored at two addresses count as two keys. The set
// is built on first use, which also works during static initialisation.
std::unordered_set<const void*>& WarnedKeys() {
  static std::unordered_set<const void*> keys;
  return keys;
}
}  // namespace

void Emit(LogLevel level, LogAudience audience, std::string_view text) {
  for (LogCapture* c = g_capture; c != nullptr; c = c->outer_)
    c->lines_.push_back({level, std::string(text), audience});
  const char* prefix = level == LogLevel::Warning ? "warning: " : "";
  if (g_file) g_file->Write(prefix, text);
  const bool forThePlayer = level == LogLevel::Warning && audience == LogAudience::User;
  if (!g_quiet && (g_verbose || forThePlayer))
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

namespace log {
void Info(std::string_view text) { Emit(LogLevel::Info, LogAudience::User, text); }
void Warning(std::string_view text, LogAudience audience) { Emit(LogLevel::Warning, audience, text); }
void WarningOnce(const void* key, std::string_view text, LogAudience audience) {
  if (WarnedKeys().insert(key).second) Warning(text, audience);
}
void ForgetWarningsOnce() { WarnedKeys().clear(); }
void SetVerbose(bool verbose) { g_verbose = verbose; }
void SetQuiet(bool quiet) { g_quiet = quiet; }
// Replacing the file destroys the former LogFile, whose destructor closes it.
void SetFile(std::unique_ptr<LogFile> file) { g_file = std::move(file); }
}  // namespace log

// Captures must end in the reverse order of their creation, since each one puts back the capture
// and quiet flag it found. A SetQuiet call made meanwhile is undone as well.
LogCapture::LogCapture(bool quiet) : outer_(g_capture), wasQuiet_(g_quiet) {
  g_capture = this;
  if (quiet) g_quiet = true;
}

LogCapture::~LogCapture() {
  g_capture = outer_;
  g_quiet = wasQuiet_;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

int LogCapture::CountContaining(std::string_view text) const {
  int n = 0;
  // A line counts once, however often the text occurs in it.
  for (const auto& l : lines_) n += l.text.find(text) != std::string::npos;
  return n;
}

}  // namespace eng
