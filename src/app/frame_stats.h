#pragma once
// Frame times of a run, for the --stats line: "frame_ms median=M p99=P frames=N".
#include <string>
#include <vector>

namespace app {

class FrameStats {
 public:
  void Add(double milliseconds) { samples_.push_back(milliseconds); }
  std::size_t count() const { return samples_.size(); }
  // The value below which the given share of frames fall (nearest rank); 0 without frames.
  double Percentile(double percent) const;
  double Median() const { return Percentile(50); }
  std::string Line() const;

 private:
  std::vector<double> samples_;
};

}  // namespace app
