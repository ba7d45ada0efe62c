// The rocket flown in the real game, headless, from the committed four-module store and replays:
// a won flight moves to the next planet, a blown-up one keeps part of the rocket.
#include <gtest/gtest.h>

#include <string>

#include "app/exe_runner.h"
#include "core/save_keys.h"
#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;
using namespace game::keys;

struct RocketSessionTest : exetest::ExecutableTest {
  // A data folder holding a copy of the store the replays start from.
  fs::path FourModules(const std::string& name) {
    const fs::path data = dir / name;
    fs::create_directories(data);
    fs::copy_file(fs::path(ROVER_SOURCE_DIR) / "docs/replays/four-modules.sqlite", data / "prefs.sqlite");
    return data;
  }
  exetest::ExeResult Play(const char* replay, const fs::path& data, const std::string& extra = "") {
    return Exec("--headless --seed 1 --replay " + std::string(ROVER_SOURCE_DIR) + "/docs/replays/" + replay + " " + extra, "", data);
  }
  static std::unique_ptr<eng::PrefStore> Store(const fs::path& data) { return eng::OpenPrefStore((data / "prefs.sqlite").string()); }
};

}  // namespace

TEST_F(RocketSessionTest, TheStoreHoldsTheFinishedTutorialAndFourModulesOnTheRoverAndNothingElse) {
  const auto store = Store(FourModules("start"));
  ASSERT_EQ(store->values().size(), 2u);
  EXPECT_EQ(store->GetInt(kTutorialStage.name, 0), 7);
  EXPECT_EQ(store->GetInt(kModule.name, 0), 4);
}

TEST_F(RocketSessionTest, FourGoodTapsWinAndContinueMovesToTheNextPlanetWithANewMine) {
  // Cut while the win menu is up, before its button: the planet's own mine and level 0.
  const fs::path won = FourModules("won"), next = FourModules("next");
  exetest::ExeResult r = Play("rocket-flight.replay", won, "--seconds 18.3");
  ASSERT_EQ(r.code, 0) << r.err;
  r = Play("rocket-flight.replay", next);
  ASSERT_EQ(r.code, 0) << r.err;

  const auto before = Store(won), after = Store(next);
  EXPECT_EQ(before->GetInt(kLevel.name, 0), 0);
  EXPECT_EQ(before->GetInt(kRocketModules.name, -1), 4) << "the flight was not saved with the full rocket";
  EXPECT_EQ(before->GetInt(kModule.name, -1), 0) << "the modules did not leave the rover";
  EXPECT_EQ(after->GetInt(kLevel.name, -1), 1);
  EXPECT_EQ(after->GetInt(kReachedLevel.name, -1), 1);
  EXPECT_EQ(after->GetInt(kRocketModules.name, -1), 0);
  EXPECT_EQ(after->GetInt(kMiningDifficulty.name, -1), 1);
  // The next planet laid out a mine of its own and saved it.
  EXPECT_EQ(after->GetInt(kMineSaved.name, 0), 1);
  const std::string oldMine = before->GetString(MineKey(0).name, ""), newMine = after->GetString(MineKey(0).name, "");
  ASSERT_FALSE(oldMine.empty());
  ASSERT_FALSE(newMine.empty());
  EXPECT_NE(newMine, oldMine);
  EXPECT_NE(exetest::Read(next / "rover.log").find("Going to the next level..."), std::string::npos);
}

TEST_F(RocketSessionTest, AnEarlyTapBlowsTheRocketUpAndTheGameOverKeepsTwoOfFourModules) {
  // Cut after the failed tap and before the game over a second later, then played in full.
  const fs::path flying = FourModules("flying"), lost = FourModules("lost");
  exetest::ExeResult r = Play("rocket-crash.replay", flying, "--seconds 9.2");
  ASSERT_EQ(r.code, 0) << r.err;
  r = Play("rocket-crash.replay", lost);
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_EQ(Store(flying)->GetInt(kRocketModules.name, -1), 4);
  const auto store = Store(lost);
  EXPECT_EQ(store->GetInt(kRocketModules.name, -1), 2);
  EXPECT_EQ(store->GetInt(kModule.name, -1), 0);
  EXPECT_EQ(store->GetInt(kLevel.name, 0), 0) << "a lost flight moved on to the next planet";
  EXPECT_EQ(store->GetInt(kMiningDifficulty.name, -1), 0);
}
