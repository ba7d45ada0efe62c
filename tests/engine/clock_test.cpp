/*
 * Checks that time points and local date text convert into each other without losing a second, and
 * that the parser refuses text off the fixed 19-character form, impossible dates and years out of
 * range.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/clock.h"

namespace {

using namespace std::chrono_literals;

TEST(ClockTest, LocalTimeTextReadsBackToTheSameSecond) {
  // 56 years from 1970 with 14 leap days, 1972 to 2024, make 20454 days.
  const eng::TimePoint base = eng::TimePoint{} + std::chrono::hours(24 * (365 * 56 + 14));  // 2026-01-01
  for (const auto offset : {0s, 59s, 3600s * 24 * 59 + 1s, std::chrono::seconds(3600 * 24 * 366 * 3)}) {
    const eng::TimePoint t = base + offset;
    const std::string text = eng::FormatLocalTime(t);
    ASSERT_EQ(text.size(), 19u) << text;
    const auto back = eng::ParseLocalTime(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, t) << text;
  }
  EXPECT_TRUE(eng::ParseLocalTime("2024-02-29 12:00:00").has_value());  // a leap day
  // 2000 is divisible by 400 and keeps its leap day; 2100 is not, so the next test expects its 29
  // February to be refused.
  EXPECT_TRUE(eng::ParseLocalTime("2000-02-29 23:59:59").has_value());
}

TEST(ClockTest, OnlyTheFixedFormWithARealDateParses) {
  for (const char* text : {"", "2025-02-31 10:00:00", "2025-02-29 10:00:00", "2100-02-29 10:00:00",
                           "2025-04-31 10:00:00", "2025-00-10 10:00:00", "2025-12-00 10:00:00", "2025-12-01 24:00:00",
                           "2025-12-01 10:60:00", "2025-12-01 10:00:60", "2025-12-01T10:00:00", " 2025-12-01 10:00:00",
                           "2025-12-01 10:00:00 ", "2025-1-01 10:00:000", "+025-12-01 10:00:00", "12/01/2025 10:00:00",
                           "1969-12-31 23:59:59", "2200-01-01 00:00:00", "9999-12-31 23:59:59"})
    EXPECT_FALSE(eng::ParseLocalTime(text).has_value()) << '"' << text << '"';
}

}  // namespace
