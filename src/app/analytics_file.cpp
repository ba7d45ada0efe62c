#include "app/analytics_file.h"

#include <deque>
#include <filesystem>
#include <fstream>

#include "engine/json.h"
#include "engine/log.h"

namespace app {

void AnalyticsFile::Report(const std::string& name, const eng::AnalyticsParams& params) {
  eng::Json p = eng::Json::object();
  for (const auto& [key, value] : params) std::visit([&p, &key = key](const auto& v) { p[key] = v; }, value);
  eng::Json line = {{"name", name}, {"params", std::move(p)}, {"time", eng::FormatLocalTime(clock_.Now())}};
  waiting_.push_back(line.dump());
  if (waiting_.size() >= kMaxWaiting) Flush();
}

void AnalyticsFile::Flush() {
  if (waiting_.empty()) return;
  // The kept lines: the file's, then the new ones, dropping the oldest until they fit the cap.
  std::deque<std::string> lines;
  std::size_t bytes = 0;
  {
    std::ifstream in(path_);
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) {
        bytes += l.size() + 1;
        lines.push_back(std::move(l));
      }
  }
  for (std::string& l : waiting_) {
    bytes += l.size() + 1;
    lines.push_back(std::move(l));
  }
  waiting_.clear();
  while (!lines.empty() && bytes > cap_) {
    bytes -= lines.front().size() + 1;
    lines.pop_front();
  }
  // Written beside the file and moved over it, so a crash never leaves half a file.
  const std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
    out.flush();
    if (!out) {
      if (!warned_) eng::log::Warning("cannot write the analytics file " + path_ + "; these events are not kept");
      warned_ = true;
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path_, ec);
  if (ec && !warned_) {
    eng::log::Warning("cannot write the analytics file " + path_ + ": " + ec.message() + "; these events are not kept");
    warned_ = true;
  }
}

}  // namespace app
