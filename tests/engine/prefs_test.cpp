#include "engine/prefs.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace eng {
namespace {

TEST(MemoryPrefStore, KindMismatchReadsDefault) {
  MemoryPrefStore s;
  s.SetInt("a", 5);
  s.SetFloat("b", 1.5f);
  s.SetString("c", "x");
  EXPECT_EQ(s.GetInt("a"), 5);
  EXPECT_EQ(s.GetFloat("a", 7.f), 7.f);
  EXPECT_EQ(s.GetString("a", "d"), "d");
  EXPECT_EQ(s.GetInt("b", 3), 3);
  EXPECT_EQ(s.GetFloat("b"), 1.5f);
  EXPECT_EQ(s.GetInt("c", 4), 4);
  EXPECT_EQ(s.GetString("c"), "x");
  EXPECT_EQ(s.GetInt("missing", 9), 9);
}

TEST(MemoryPrefStore, FailedTransactionRestoresSnapshotWithOneWarning) {
  MemoryPrefStore s;
  s.SetInt("a", 1);
  s.SetString("b", "keep");
  LogCapture log;
  s.SetFailWrites(true);
  bool inner = true;
  bool ok = s.Transaction([&] {
    s.SetInt("a", 2);
    inner = s.Transaction([&] {
      s.DeleteKey("b");
      s.SetInt("c", 3);
    });
    s.DeleteAll();
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(inner);
  EXPECT_FALSE(s.inTransaction());
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_EQ(s.GetString("b"), "keep");
  EXPECT_FALSE(s.HasKey("c"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(MemoryPrefStore, FailedSingleWriteRestoresValue) {
  MemoryPrefStore s;
  s.SetInt("a", 1);
  LogCapture log;
  s.SetFailWrites(true);
  s.SetInt("a", 2);
  s.SetInt("new", 2);
  s.DeleteKey("a");
  s.DeleteAll();
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_FALSE(s.HasKey("new"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  s.SetFailWrites(false);
  EXPECT_TRUE(s.Transaction([&] { s.SetInt("a", 5); }));
  EXPECT_EQ(s.GetInt("a"), 5);
}

}  // namespace
}  // namespace eng
