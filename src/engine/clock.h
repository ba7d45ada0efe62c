#pragma once
// The local clock. The game reads wall time only through a Clock, so tests inject a fake one.
#include <chrono>
#include <optional>
#include <string>

namespace eng {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint Now() const = 0;
};

class SystemClock final : public Clock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

class FakeClock final : public Clock {
 public:
  explicit FakeClock(TimePoint now = TimePoint{}) : now_(now) {}
  TimePoint Now() const override { return now_; }
  void Set(TimePoint t) { now_ = t; }
  void Advance(std::chrono::seconds s) { now_ += s; }

 private:
  TimePoint now_;
};

// Date and time as text in the device's local time, "YYYY-MM-DD HH:MM:SS", and back. Parsing takes
// only that form, with a real date (no February 31) from kFirstYear to kLastYear; anything else
// gives nullopt.
inline constexpr int kFirstYear = 1970;
inline constexpr int kLastYear = 2199;
std::string FormatLocalTime(TimePoint t);
std::optional<TimePoint> ParseLocalTime(const std::string& text);

}  // namespace eng
