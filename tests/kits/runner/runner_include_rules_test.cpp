// The crowd-runner kit stands on the engine and core alone: an include of a folder of the mining
// game, of another kit or of the scenes fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The header of a line `#include "header"`, or empty.
std::string QuotedInclude(const std::string& line) {
  const std::size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string::npos || line[hash] != '#') return {};
  const std::size_t word = line.find("include", hash);
  const std::size_t open = line.find('"', word == std::string::npos ? hash : word);
  if (word == std::string::npos || open == std::string::npos) return {};
  const std::size_t close = line.find('"', open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

}  // namespace

TEST(RunnerIncludeRules, TheKitIncludesOnlyTheEngineCoreAndItself) {
  const fs::path kit = fs::path(ROVER_SOURCE_DIR) / "src/kits/runner";
  int includes = 0;
  for (const auto& entry : fs::directory_iterator(kit)) {
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      const std::string header = QuotedInclude(text);
      if (header.empty()) continue;
      ++includes;
      const bool allowed = header.rfind("engine/", 0) == 0 || header.rfind("core/", 0) == 0 || header.rfind("kits/runner/", 0) == 0;
      EXPECT_TRUE(allowed) << entry.path().filename().string() << ":" << line << " includes " << header;
    }
  }
  EXPECT_GT(includes, 20) << "the kit's includes were not read";
}
