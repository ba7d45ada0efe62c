/*
 * Runs the picture writer and its path check on real files in a temporary folder that is made
 * before each test and removed after it. The check must leave the disk as it was, and failures
 * must carry the system's own reason.
 */
#include "app/png_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
struct PngWriterTest : ::testing::Test {
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("rover_png_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(PngWriterTest, CheckingAPathChangesNothingThere) {
  std::string error;
  EXPECT_TRUE(app::CanWriteFile((dir / "new.png").string(), &error)) << error;
  EXPECT_FALSE(fs::exists(dir / "new.png")) << "the check left a file";
  std::ofstream(dir / "old.png") << "earlier picture";
  EXPECT_TRUE(app::CanWriteFile((dir / "old.png").string(), &error)) << error;
  // The temporary stream closed at the end of its statement, so all 15 bytes are on disk before
  // the check.
  EXPECT_EQ(fs::file_size(dir / "old.png"), 15u) << "the check emptied an existing file";
}

TEST_F(PngWriterTest, UnwritablePathsGiveTheSystemsReason) {
  fs::create_directories(dir / "folder.png");
  std::string error;
  EXPECT_FALSE(app::CanWriteFile((dir / "folder.png").string(), &error));
  EXPECT_EQ(error, "cannot write the picture '" + (dir / "folder.png").string() + "': Is a directory");
  EXPECT_FALSE(app::CanWriteFile((dir / "missing" / "x.png").string(), &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(app::WritePng((dir / "folder.png").string(), 1, 1, {0, 0, 0}, &error));
  EXPECT_NE(error.find("': Is a directory"), std::string::npos) << error;
}

TEST_F(PngWriterTest, WritesAPng) {
  std::string error;
  ASSERT_TRUE(app::WritePng((dir / "a.png").string(), 2, 1, {255, 0, 0, 0, 255, 0}, &error)) << error;
  std::ifstream in(dir / "a.png", std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), 8);
  // The eight bytes every PNG starts with; a shorter file leaves zeros in head and fails.
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
}
