// The folders' dependencies point one way: scenes -> subsystems -> core -> engine. Read from the
// source tree, so a new include that turns an arrow round fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;  // relative to src/
  int line;
  std::string header;
};

// The header of a line `#include "header"` (spaces allowed around the #), or empty.
std::string QuotedInclude(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return {};
  const std::size_t end = line.find('"', i + 1);
  return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

// Every quoted include of the .h and .cpp files under src/<folder>.
std::vector<Include> IncludesOf(const std::string& folder) {
  const fs::path src = fs::path(ROVER_SOURCE_DIR) / "src";
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      if (std::string header = QuotedInclude(text); !header.empty())
        out.push_back({fs::relative(entry.path(), src).string(), line, std::move(header)});
    }
  }
  return out;
}

bool InFolder(const std::string& header, const std::string& folder) { return header.rfind(folder + "/", 0) == 0; }

const std::vector<std::string> kSubsystemsScenesAndApp = {"mining",   "resources", "buildings", "rocket", "player",
                                                          "services", "kits",      "scenes",    "app"};

}  // namespace

TEST(IncludeRules, CoreIncludesNoOtherGameFolderAndTheEngineNoGameOrAppHeader) {
  struct Rule {
    std::string folder;
    std::vector<std::string> forbidden;
  };
  std::vector<std::string> game = kSubsystemsScenesAndApp;
  game.push_back("core");
  const Rule rules[] = {{"core", kSubsystemsScenesAndApp}, {"engine", game}};
  for (const Rule& rule : rules) {
    SCOPED_TRACE("src/" + rule.folder);
    const std::vector<Include> includes = IncludesOf(rule.folder);
    EXPECT_GT(includes.size(), 10u) << "the folder's includes were not read";
    for (const Include& inc : includes)
      for (const std::string& other : rule.forbidden)
        EXPECT_FALSE(InFolder(inc.header, other)) << inc.file << ":" << inc.line << " includes " << inc.header;
  }
}

// Each kit stands on the engine and core alone, and only the scenes and the executable use a kit:
// a kit includes nothing of the game's subsystems, of another kit, of the scenes or the app, and no
// subsystem or core includes a kit.
TEST(IncludeRules, KitsIncludeOnlyTheEngineCoreAndThemselvesAndOnlyScenesAndTheAppIncludeKits) {
  const fs::path kits = fs::path(ROVER_SOURCE_DIR) / "src" / "kits";
  std::vector<std::string> kitNames;
  for (const auto& entry : fs::directory_iterator(kits))
    if (entry.is_directory()) kitNames.push_back(entry.path().filename().string());
  ASSERT_FALSE(kitNames.empty());
  for (const std::string& kit : kitNames) {
    SCOPED_TRACE("src/kits/" + kit);
    const std::string own = "kits/" + kit;
    for (const Include& inc : IncludesOf(own)) {
      const bool allowed = InFolder(inc.header, "engine") || InFolder(inc.header, "core") || InFolder(inc.header, own);
      EXPECT_TRUE(allowed) << inc.file << ":" << inc.line << " includes " << inc.header;
    }
  }
  for (const std::string folder : {"core", "mining", "resources", "buildings", "rocket", "player", "services"}) {
    SCOPED_TRACE("src/" + folder);
    for (const Include& inc : IncludesOf(folder))
      EXPECT_FALSE(InFolder(inc.header, "kits")) << inc.file << ":" << inc.line << " includes " << inc.header;
  }
}

// The kit rule above reads the scenes' includes of a kit the same way.
TEST(IncludeRules, TheReaderFindsTheScenesIncludesOfAKit) {
  int ofKits = 0;
  for (const Include& inc : IncludesOf("scenes")) ofKits += InFolder(inc.header, "kits");
  EXPECT_GT(ofKits, 0);
}

// The reader sees includes across folders where they are allowed, so its silence above means
// something.
TEST(IncludeRules, TheReaderFindsTheSubsystemsIncludesOfCore) {
  int ofCore = 0;
  for (const Include& inc : IncludesOf("mining")) ofCore += InFolder(inc.header, "core");
  EXPECT_GT(ofCore, 0);
}

// The autoplay sees the game only through its PlayerView: it includes no folder of the game,
// the engine or the app, and the scenes fill the view without it reaching back.
TEST(IncludeRules, TheAutoplayIncludesOnlyItsOwnHeaders) {
  const std::vector<Include> includes = IncludesOf("autoplay");
  EXPECT_GE(includes.size(), 4u) << "the folder's includes were not read";
  for (const Include& inc : includes)
    EXPECT_TRUE(InFolder(inc.header, "autoplay")) << inc.file << ":" << inc.line << " includes " << inc.header;
}
