#include "app/frame_stats.h"

#include <gtest/gtest.h>

TEST(FrameStats, MedianAndNinetyNinthPercentileByNearestRank) {
  app::FrameStats s;
  EXPECT_EQ(s.Line(), "frame_ms median=0.00 p99=0.00 frames=0");
  for (int i = 100; i >= 1; --i) s.Add(i);  // order of arrival does not matter
  EXPECT_DOUBLE_EQ(s.Median(), 50);
  EXPECT_DOUBLE_EQ(s.Percentile(99), 99);
  EXPECT_DOUBLE_EQ(s.Percentile(100), 100);
  EXPECT_DOUBLE_EQ(s.Percentile(0), 1);
  s.Add(1000);  // one slow frame in 101 is above the 99th percentile
  EXPECT_DOUBLE_EQ(s.Percentile(99), 100);
  EXPECT_EQ(s.Line(), "frame_ms median=51.00 p99=100.00 frames=101");
}
