#include "engine/log.h"

#include <cstdio>
#include <unordered_set>

namespace eng {

namespace {
LogCapture* g_capture = nullptr;
bool g_quiet = false;
std::unordered_set<const void*>& WarnedKeys() {
  static std::unordered_set<const void*> keys;
  return keys;
}
}  // namespace

void Emit(LogLevel level, std::string_view text) {
  for (LogCapture* c = g_capture; c != nullptr; c = c->outer_) c->lines_.push_back({level, std::string(text)});
  if (!g_quiet) {
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Warning ? "warning: " : "", static_cast<int>(text.size()),
                 text.data());
  }
}

namespace log {
void Info(std::string_view text) { Emit(LogLevel::Info, text); }
void Warning(std::string_view text) { Emit(LogLevel::Warning, text); }
void WarningOnce(const void* key, std::string_view text) {
  if (WarnedKeys().insert(key).second) Warning(text);
}
void ForgetWarningsOnce() { WarnedKeys().clear(); }
void SetQuiet(bool quiet) { g_quiet = quiet; }
}  // namespace log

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
  for (const auto& l : lines_) n += l.text.find(text) != std::string::npos;
  return n;
}

}  // namespace eng
