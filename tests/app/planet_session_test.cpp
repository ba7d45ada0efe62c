// Sessions of the real game, headless, from the committed replays: what the saved game holds
// afterwards, and that the same replay and seed give the same save.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/exe_runner.h"
#include "core/save_keys.h"
#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;

struct PlanetSessionTest : exetest::ExecutableTest {
  static std::string Replay(const char* name) { return std::string(ROVER_SOURCE_DIR) + "/docs/replays/" + name; }
};

std::set<std::string> Keys(const eng::PrefStore& store) {
  std::set<std::string> keys;
  for (const auto& [key, value] : store.values()) keys.insert(key);
  return keys;
}

}  // namespace

TEST_F(PlanetSessionTest, AStartedGameSavesEveryKeyOfTheBuiltSubsystems) {
  const exetest::ExeResult r = Exec("--headless --seconds 25 --replay " + Replay("tap-to-start.replay"));
  ASSERT_EQ(r.code, 0) << r.err;
  // The saves are lines of the log file; the terminal shows only the player's warnings.
  EXPECT_NE(exetest::Read(dir / "rover.log").find("Saving data..."), std::string::npos);
  EXPECT_EQ(r.err.find("Saving data..."), std::string::npos) << r.err;
  const auto store = eng::OpenPrefStore((dir / "prefs.sqlite").string());
  // Nothing changed the level, so its owner wrote nothing; the balance goes with every save.
  using namespace game::keys;
  const std::set<std::string> expected{kCoal.name,      kIron.name,      kBattery.name,   kModule.name,          kMoney.name,
                                       MineKey(0).name, MineKey(1).name, kMineSaved.name, kMiningDifficulty.name};
  EXPECT_EQ(Keys(*store), expected);
  EXPECT_EQ(store->GetInt(kMiningDifficulty.name, -1), 0);
  EXPECT_EQ(store->GetInt(kMoney.name, -1), 0);
  EXPECT_EQ(store->GetInt(kMineSaved.name, 0), 1);
  EXPECT_NE(store->GetString(MineKey(1).name, "").find("\"activeBlocks\":[true,true,true,true]"), std::string::npos);
}

TEST_F(PlanetSessionTest, DrivingIntoTheMineSavesMinedPartsAndResourcesTheSameEveryRun) {
  const fs::path a = dir / "a", b = dir / "b";
  const std::string run = "--headless --seconds 20 --seed 1 --replay " + Replay("drive-into-mine.replay");
  exetest::ExeResult r = Exec(run + " --screenshot " + (dir / "shot.png").string(), "", a);
  ASSERT_EQ(r.code, 0) << r.err;
  r = Exec(run, "", b);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "shot.png"));

  const auto storeA = eng::OpenPrefStore((a / "prefs.sqlite").string());
  const auto storeB = eng::OpenPrefStore((b / "prefs.sqlite").string());
  EXPECT_EQ(storeA->values(), storeB->values());  // the picture changes nothing either
  const std::string mine = storeA->GetString(game::keys::MineKey(0).name, "");
  EXPECT_NE(mine.find("\"activeBlocks\":["), std::string::npos) << mine;
  EXPECT_NE(mine.find("false"), std::string::npos) << "no part of the first holder was mined";
  EXPECT_GT(storeA->GetInt(game::keys::kCoal.name, 0) + storeA->GetInt(game::keys::kIron.name, 0), 0);
}

TEST_F(PlanetSessionTest, EscThenQuitInThePauseMenuEndsTheRunAtOnceAndSaves) {
  const fs::path replay = Write("quit.replay",
                                "0.5 down 0.5 0.5\n0.6 up\n"  // tap to play
                                "1.0 key escape\n"            // the pause menu
                                "1.5 down 0.5 0.76\n1.6 up\n");  // its Quit button
  const exetest::ExeResult r = Exec("--verbose --headless --seconds 30 --replay " + replay.string());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("frames=97 "), std::string::npos) << "it ends after the frame of the release at 1.6 s: " << r.out;
  EXPECT_NE(r.err.find("Saving data..."), std::string::npos) << r.err;
  const auto store = eng::OpenPrefStore((dir / "prefs.sqlite").string());
  EXPECT_EQ(store->GetInt(game::keys::kMineSaved.name, 0), 1);
}
