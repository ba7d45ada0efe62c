#pragma once
// The analytics service: named events with their parameters (whole numbers and texts), and a
// flush that sends what is buffered. The app writes them to a file; tests read RecordingAnalytics.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using AnalyticsValue = std::variant<int, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Report(const std::string& name, const AnalyticsParams& params) = 0;
  virtual void Flush() = 0;
};

class RecordingAnalytics final : public Analytics {
 public:
  void Report(const std::string& name, const AnalyticsParams& params) override { events_.push_back({name, params}); }
  void Flush() override { ++flushes_; }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  int flushes() const { return flushes_; }

 private:
  std::vector<AnalyticsEvent> events_;
  int flushes_ = 0;
};

}  // namespace eng
