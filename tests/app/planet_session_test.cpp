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
  // A new player at tutorial stage 0: no generator stands, so no pile is saved; the shop flags and
  // the upgrade levels are, the balance, and the time of leaving.
  const std::set<std::string> expected{kCoal.name,         kIron.name,        kMoney.name,        kBattery.name,   kModule.name,
                                       kTutorialStage.name, MineKey(0).name,   MineKey(1).name, kMineSaved.name,
                                       kMiningDifficulty.name, kResourceShop.name, kUpgradeShop.name, kAlienShop.name,
                                       "Upgrade Movement", "Upgrade Drill", "Alien Miner", kLastLogIn.name};
  EXPECT_EQ(Keys(*store), expected);
  EXPECT_EQ(store->GetInt(kTutorialStage.name, -1), 0);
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
  EXPECT_EQ(exetest::PlayedRows(a), exetest::PlayedRows(b));  // the picture changes nothing either
  const std::string mine = storeA->GetString(game::keys::MineKey(0).name, "");
  EXPECT_NE(mine.find("\"activeBlocks\":["), std::string::npos) << mine;
  EXPECT_NE(mine.find("false"), std::string::npos) << "no part of the first holder was mined";
  EXPECT_GT(storeA->GetInt(game::keys::kCoal.name, 0) + storeA->GetInt(game::keys::kIron.name, 0), 0);
}

TEST_F(PlanetSessionTest, BuildAndSellSavesThePilesTheShopAndTheMoney) {
  const exetest::ExeResult r = Exec("--headless --seed 1 --set tutorial.stage=7 --replay " + Replay("build-and-sell.replay"));
  ASSERT_EQ(r.code, 0) << r.err;
  const auto store = eng::OpenPrefStore((dir / "prefs.sqlite").string());
  using namespace game::keys;
  const std::set<std::string> keys = Keys(*store);
  for (const char* pile : {"BatteryGenerator Coal", "BatteryGenerator Battery", "ModuleGenerator Battery", "ModuleGenerator Iron",
                           "ModuleGenerator Module"})
    EXPECT_TRUE(keys.count(pile)) << pile;
  EXPECT_EQ(store->GetInt(kResourceShop.name, 0), 1);
  EXPECT_EQ(store->GetInt(kUpgradeShop.name, -1), 0);
  EXPECT_EQ(store->GetInt(kAlienShop.name, -1), 0);
  EXPECT_EQ(store->GetInt(kModule.name, 0), 1);  // the module made from the rover's batteries and iron
  // Five batteries sold for 20, besides the crystals picked up while drilling.
  EXPECT_GE(store->GetInt(kMoney.name, 0), 20);
  // The generators used what they were given: the battery generator's coal is all batteries.
  EXPECT_EQ(store->GetInt("BatteryGenerator Coal", -1), 0);
}

TEST_F(PlanetSessionTest, AtStageOneDrivingOntoTheLaunchPadSpotPaysTenIron) {
  // The same session cut short before the rover reaches the spot, then played in full.
  const std::string run = "--headless --seed 1 --set tutorial.stage=1 --replay " + Replay("build-launch-pad.replay");
  const fs::path before = dir / "before", after = dir / "after";
  exetest::ExeResult r = Exec(run + " --seconds 18.5", "", before);
  ASSERT_EQ(r.code, 0) << r.err;
  r = Exec(run, "", after);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto storeBefore = eng::OpenPrefStore((before / "prefs.sqlite").string());
  const auto storeAfter = eng::OpenPrefStore((after / "prefs.sqlite").string());
  using namespace game::keys;
  const int iron = storeBefore->GetInt(kIron.name, 0);
  ASSERT_GE(iron, 10);
  EXPECT_EQ(storeAfter->GetInt(kIron.name, -1), iron - 10);
  EXPECT_EQ(storeAfter->GetInt(kCoal.name, -1), storeBefore->GetInt(kCoal.name, -2));
  // Below stage 7 no shop can be built.
  EXPECT_EQ(storeAfter->GetInt(kResourceShop.name, -1), 0);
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

TEST_F(PlanetSessionTest, TheTutorialReplayLeadsANewPlayerThroughEveryStageToTheFirstModuleOnTheRocket) {
  const std::string run = "--headless --seed 1 --replay " + Replay("tutorial.replay");
  using namespace game::keys;
  // The same session cut short inside each stage: the stage saved on leaving is the one reached.
  const struct {
    const char* seconds;
    int stage;
  } cuts[] = {{"8", 0}, {"65", 1}, {"75", 2}, {"90", 3}, {"103", 4}, {"118", 5}, {"126", 6}};
  for (const auto& cut : cuts) {
    const fs::path data = dir / (std::string("cut") + cut.seconds);
    const exetest::ExeResult r = Exec(run + " --seconds " + cut.seconds, "", data);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto store = eng::OpenPrefStore((data / "prefs.sqlite").string());
    EXPECT_EQ(store->GetInt(kTutorialStage.name, -1), cut.stage) << "at " << cut.seconds << " s";
  }

  const fs::path full = dir / "full";
  const exetest::ExeResult r = Exec(run, "", full);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto store = eng::OpenPrefStore((full / "prefs.sqlite").string());
  EXPECT_EQ(store->GetInt(kTutorialStage.name, -1), 7);
  EXPECT_EQ(store->GetInt(kRocketModules.name, -1), 1);
  EXPECT_EQ(store->GetInt(kModule.name, -1), 0);  // the module the rover carried is on the rocket
  // Both generators stand (their piles are saved) and made something.
  const std::set<std::string> keys = Keys(*store);
  for (const char* pile : {"BatteryGenerator Coal", "BatteryGenerator Battery", "ModuleGenerator Battery", "ModuleGenerator Iron",
                           "ModuleGenerator Module"})
    EXPECT_TRUE(keys.count(pile)) << pile;
  EXPECT_GE(store->GetInt("ModuleGenerator Module", 0), 1);  // the second module, made while the first went to the pad
  // The shops are only spots until the player builds them.
  EXPECT_EQ(store->GetInt(kResourceShop.name, -1), 0);
}
