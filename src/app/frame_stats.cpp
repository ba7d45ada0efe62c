/*
 * Stores each frame time and sorts a copy on request, so the samples keep their order.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

double FrameStats::Percentile(double percent) const {
  if (samples_.empty()) return 0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  // Ranks count from 1: the median of 4 samples is the second smallest, and p99 of 50 is rank 50,
  // the largest.
  const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameStats::Line() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "frame_ms median=%.2f p99=%.2f frames=%zu", Median(), Percentile(99), samples_.size());
  return buf;
}

}  // namespace app
