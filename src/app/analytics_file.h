#pragma once
// Analytics events as JSON lines in a file of the data folder, one object per event:
//   {"name":"level_finish","params":{"level":1,"result":"lose"},"time":"2026-12-25 08:10:00"}
// Events wait in memory until Flush (the game sends its buffer when it quits), or until 64 are
// waiting. The file never grows past its cap: the oldest lines are dropped first.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/analytics.h"
#include "engine/clock.h"

namespace app {

class AnalyticsFile final : public eng::Analytics {
 public:
  static constexpr std::size_t kDefaultCapBytes = 256 * 1024;
  static constexpr std::size_t kMaxWaiting = 64;

  // `clock` gives the local time of each event and must outlive this.
  AnalyticsFile(std::string path, const eng::Clock& clock, std::size_t capBytes = kDefaultCapBytes)
      : path_(std::move(path)), clock_(clock), cap_(capBytes) {}
  ~AnalyticsFile() override { Flush(); }

  void Report(const std::string& name, const eng::AnalyticsParams& params) override;
  void Flush() override;

 private:
  std::string path_;
  const eng::Clock& clock_;
  std::size_t cap_;
  std::vector<std::string> waiting_;
  bool warned_ = false;
};

}  // namespace app
