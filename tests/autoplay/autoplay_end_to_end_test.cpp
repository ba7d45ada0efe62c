// The game played by its autoplay, headless from an empty store: the first planet with the whole
// tutorial, then the next one on the same save, each win checked in the saved state; and the
// autoplay's record replays to the same save.
#include <gtest/gtest.h>

#include <variant>

#include "app/exe_runner.h"
#include "engine/json.h"

namespace {
namespace fs = std::filesystem;
using exetest::ExecutableTest;
using exetest::ExeResult;

long long IntRow(const std::map<std::string, eng::PrefValue>& rows, const std::string& key) {
  const auto it = rows.find(key);
  if (it == rows.end()) return -1;
  const auto* v = std::get_if<int>(&it->second);
  return v ? *v : -1;
}

std::string TextRow(const std::map<std::string, eng::PrefValue>& rows, const std::string& key) {
  const auto it = rows.find(key);
  if (it == rows.end()) return {};
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

// Every part of every block of a saved holder still stands: a mine no one has drilled yet.
bool Untouched(const std::string& holder) {
  const eng::Json json = eng::Json::parse(holder, nullptr, false);
  if (!json.is_object() || !json.contains("Items") || json["Items"].empty()) return false;
  for (const auto& block : json["Items"])
    for (const auto& part : block["activeBlocks"])
      if (!part.get<bool>()) return false;
  return true;
}

}  // namespace

TEST_F(ExecutableTest, TheAutoplayWinsTheFirstPlanetThenTheSecond) {
  const fs::path save = dir / "save", record = dir / "planet1.replay";
  ExeResult r = Exec("--headless --autoplay --seed 1 --record " + record.string(), "", save);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  for (const char* line : {"tutorial stage 0: Drill the rocks for coal and iron", "built the launch pad", "built the battery generator",
                           "built the module generator", "tutorial done", "module 4/4 on the rocket", "launch", "stage 4 dropped",
                           "planet 1 (Cinder): won in", "taps 4 good, 0 bad"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  auto first = exetest::PlayedRows(save);
  EXPECT_EQ(IntRow(first, "Level"), 1);
  EXPECT_EQ(IntRow(first, "TutorialStage"), 7);
  EXPECT_EQ(IntRow(first, "RocketModules"), 0);
  EXPECT_EQ(IntRow(first, "MiningDifficulty"), 1);
  const std::string mine1 = TextRow(first, "Mine 0");
  EXPECT_TRUE(Untouched(mine1)) << "the next planet starts with a new mine";

  // The record of that autoplay plays back to the same save.
  r = Exec("--headless --replay " + record.string(), "", dir / "replayed");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(exetest::PlayedRows(dir / "replayed"), first);

  // The same save played on: the second planet, a new mine of its own, harder to drill.
  r = Exec("--headless --autoplay --seed 2", "", save);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("tutorial stage"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("planet 1 (Azure): won in"), std::string::npos) << "the next palette's planet\n" << r.out;
  auto second = exetest::PlayedRows(save);
  EXPECT_EQ(IntRow(second, "Level"), 2);
  EXPECT_EQ(IntRow(second, "ReachedLevel"), 2);
  EXPECT_EQ(IntRow(second, "MiningDifficulty"), 2);
  EXPECT_EQ(IntRow(second, "TutorialStage"), 7);
  const std::string mine2 = TextRow(second, "Mine 0");
  EXPECT_TRUE(Untouched(mine2));
  EXPECT_NE(mine1, mine2);
}

TEST_F(ExecutableTest, AnAutoplayThatCannotWinInTimeSaysSoAndFails) {
  // A rover that cannot move never gets anywhere; the limit of game time per planet ends the run.
  ExeResult r = Exec("--headless --autoplay --levels 2 --autoplay-limit 10 --set rover.speed=0");
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_NE(r.err.find("the autoplay did not win 2 planets within 20 s of game time; it got stuck at: autoplay: planet 1 of 2, "
                       "tutorial stage 0"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("autoplay: 0 planets won"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, AutoplayOptionsAreCheckedBeforeTheFirstFrame) {
  const fs::path replay = Write("r.txt", "0.5 down 0.5 0.5\n");
  for (const std::string& args : {"--headless --autoplay --replay " + replay.string(), std::string("--headless --levels 2"),
                                  std::string("--headless --shots " + (dir / "shots").string()), std::string("--headless --autoplay --levels 0")}) {
    const ExeResult r = Exec(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.err;
  }
}

TEST_F(ExecutableTest, AfterTheTutorialTheAutoplaySpendsItsMoneyOnUpgrades) {
  // A player with the shops built, 140 money and the speed upgrade at level 3 (of 6).
  const fs::path save = dir / "save";
  fs::create_directories(save);
  ASSERT_EQ(std::system(("sqlite3 " + (save / "prefs.sqlite").string() + " < " + ROVER_SOURCE_DIR +
                         "/docs/saves/upgrade-shop.sql").c_str()),
            0);
  const ExeResult r = Exec("--headless --autoplay --seed 1", "", save);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("): won in"), std::string::npos) << r.out;
  const auto rows = exetest::PlayedRows(save);
  EXPECT_GT(IntRow(rows, "Upgrade Movement") + std::max(0LL, IntRow(rows, "Upgrade Drill")), 2) << r.out;
  EXPECT_NE(r.out.find("money earned"), std::string::npos);
  EXPECT_EQ(r.out.find("spent 0\n"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, MilestonePicturesAloneAreAWholeRun) {
  // From four modules on the rover to the won flight, with a picture at every milestone and no last-frame picture asked for.
  const fs::path save = dir / "save";
  fs::create_directories(save);
  fs::copy_file(fs::path(ROVER_SOURCE_DIR) / "docs/replays/four-modules.sqlite", save / "prefs.sqlite");
  const ExeResult r = Exec("--headless --autoplay --seed 1 --resolution 90x160 --shots " + (dir / "shots").string(), "", save);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
  for (const char* name : {"001-planet1-module-1.png", "005-planet1-launch.png", "010-planet1-won.png"})
    EXPECT_TRUE(fs::is_regular_file(dir / "shots" / name)) << name;
}
