/*
 * Checks that LogFile keeps a log under its byte cap by turning the full file over to a single
 * ".1" file, and how Open treats what it finds on disk. The fixture gives each test a fresh
 * temporary folder and deletes it afterwards. The tests write through LogFile, then read the files
 * back from disk.
 */
#include "engine/log_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so a check that some text is absent passes for it too.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/log_file_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "rover.log").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(LogFileTest, KeepsTheNewestLinesAndOneOlderFileUnderTheCap) {
  constexpr long kCap = 4000;
  LogFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path_, kCap, &error)) << error;
  for (int i = 0; i < 400; ++i) file.Write("", "line " + std::to_string(i) + std::string(40, '.'));
  EXPECT_LE(fs::file_size(path_), static_cast<std::uintmax_t>(kCap));
  EXPECT_LE(fs::file_size(path_ + ".1"), static_cast<std::uintmax_t>(kCap));
  EXPECT_FALSE(fs::exists(path_ + ".2"));
  const std::string newest = ReadFile(path_), older = ReadFile(path_ + ".1");
  EXPECT_NE(newest.find("line 399."), std::string::npos);
  EXPECT_EQ(newest.find("line 0."), std::string::npos);
  // The older file ends where the newest begins: no line is lost at the turn.
  const auto lastOld = older.rfind("line ");
  const int lastOldNumber = std::stoi(older.substr(lastOld + 5));
  EXPECT_EQ(newest.find("line " + std::to_string(lastOldNumber + 1) + "."), newest.find("line "));
}

TEST_F(LogFileTest, AppendsToTheLastRunsFileUnlessItIsOverTheCap) {
  std::string error;
  {
    LogFile file;
    ASSERT_TRUE(file.Open(path_, 1000, &error));
    file.Write("warning: ", "first run");
  }
  {
    LogFile file;
    ASSERT_TRUE(file.Open(path_, 1000, &error));
    file.Write("", "second run");
  }
  std::string text = ReadFile(path_);
  EXPECT_NE(text.find("warning: first run\n"), std::string::npos) << text;
  EXPECT_NE(text.find("second run\n"), std::string::npos) << text;
  // The temporary stream closes at the end of this statement, so the next Open meets a file of
  // over 2000 bytes against a cap of 1000.
  std::ofstream(path_, std::ios::app) << std::string(2000, 'x') << "\n";
  {
    LogFile file;
    ASSERT_TRUE(file.Open(path_, 1000, &error));
    file.Write("", "third run");
  }
  EXPECT_EQ(ReadFile(path_).find("first run"), std::string::npos);
  EXPECT_NE(ReadFile(path_).find("third run"), std::string::npos);
  EXPECT_NE(ReadFile(path_ + ".1").find("first run"), std::string::npos);
}

TEST_F(LogFileTest, AFolderThatIsAFileGivesTheReason) {
  std::ofstream(dir_ / "plain") << "x";
  LogFile file;
  std::string error;
  EXPECT_FALSE(file.Open((dir_ / "plain" / "rover.log").string(), 1000, &error));
  EXPECT_EQ(error, "Not a directory");
  file.Write("", "dropped");  // and writing to it is harmless
}

}  // namespace
}  // namespace eng
