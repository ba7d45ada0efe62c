// The runner level played in the real game, headless, from the committed replay: the crowd wins,
// the score and the bonus are banked as coins and Next moves to the next level; a crowd steered
// into the spikes is lost and banks its points only.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/exe_runner.h"
#include "kits/runner/runner_keys.h"
#include "kits/stacking/stacking_keys.h"

namespace {

namespace fs = std::filesystem;
using game::runner_keys::kLevel;
using game::runner_keys::kReachedLevel;
using game::stacking_keys::kCoins;

struct RunnerSessionTest : exetest::ExecutableTest {
  exetest::ExeResult Play(const std::string& replay, const fs::path& data, const std::string& extra = "") {
    return Exec("--headless --scene runner --seed 1 --replay " + replay + " " + extra, "", data);
  }
  static std::string Committed() { return std::string(ROVER_SOURCE_DIR) + "/docs/replays/runner.replay"; }
};

}  // namespace

TEST_F(RunnerSessionTest, TheReplayWinsBanksTheScoreAndBonusAsCoinsAndMovesToTheNextLevel) {
  // Cut while the win menu is up, before Next: the level's coins, still level 1.
  const fs::path won = dir / "won", next = dir / "next";
  exetest::ExeResult r = Play(Committed(), won, "--seconds 11");
  ASSERT_EQ(r.code, 0) << r.err;
  r = Play(Committed(), next, "--seconds 13");
  ASSERT_EQ(r.code, 0) << r.err;

  const auto before = exetest::PlayedRows(won), after = exetest::PlayedRows(next);
  ASSERT_TRUE(before.count(kCoins.name)) << "nothing was banked";
  EXPECT_EQ(std::get<int>(before.at(kCoins.name)), 40);
  EXPECT_FALSE(before.count(kLevel.name)) << "the level moved on before Next";
  EXPECT_EQ(std::get<int>(after.at(kCoins.name)), 40);
  EXPECT_EQ(std::get<int>(after.at(kLevel.name)), 1);
  EXPECT_EQ(std::get<int>(after.at(kReachedLevel.name)), 1);
  // The planet's own level is untouched.
  EXPECT_FALSE(after.count(game::keys::kLevel.name));
}

TEST_F(RunnerSessionTest, SteeringIntoTheSpikesLosesTheCrowdAndBanksOnlyItsPoints) {
  const fs::path lost = dir / "lost";
  exetest::ExeResult r = Play(std::string(ROVER_SOURCE_DIR) + "/docs/replays/runner-spikes.replay", lost, "--seconds 12");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = exetest::PlayedRows(lost);
  ASSERT_TRUE(rows.count(kCoins.name)) << "the loss banked nothing";
  EXPECT_EQ(std::get<int>(rows.at(kCoins.name)), 3);
  EXPECT_FALSE(rows.count(kLevel.name)) << "a lost level moved on";
}

TEST_F(RunnerSessionTest, ASkinBoughtBeforeTheRunStaysPaidForWhenTheRunBanksItsCoins) {
  const fs::path data = dir / "shop", replay = dir / "shop.replay";
  fs::create_directories(data);
  eng::OpenPrefStore((data / "prefs.sqlite").string())->SetInt(kCoins.name, 25);
  {
    // Skins, Unlock (20 coins), Close, then the committed run.
    std::ofstream out(replay);
    out << "0.10 down 0.222 0.906\n0.12 up\n0.20 down 0.5 0.7\n0.22 up\n0.30 down 0.5 0.85\n0.32 up\n"
        << exetest::Read(Committed());
  }
  exetest::ExeResult r = Play(replay.string(), data, "--seconds 11");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = exetest::PlayedRows(data);
  EXPECT_EQ(std::get<int>(rows.at(kCoins.name)), 25 - 20 + 40);
  ASSERT_TRUE(rows.count(game::stacking_keys::kCurrentSkin.name)) << "no skin was bought";
  EXPECT_GT(std::get<int>(rows.at(game::stacking_keys::kCurrentSkin.name)), 0);
}

TEST_F(RunnerSessionTest, TheRunnersSettingsAreListedAndSet) {
  exetest::ExeResult r = ExecWithoutDataDir("--scene runner --list-settings");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("crowd.pool = 200"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("mine."), std::string::npos) << "the planet's settings are listed for the runner";
  r = ExecWithoutDataDir("--scene runner --set crowd.start=500 --list-settings");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("crowd.start (500) is above crowd.pool (200)"), std::string::npos) << r.err;
  r = ExecWithoutDataDir("--scene runner --set crowd.pool=0 --list-settings");
  EXPECT_EQ(r.code, 2);
  r = ExecWithoutDataDir("--scene runner --autoplay --headless");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--autoplay plays the planet scene, not 'runner'"), std::string::npos) << r.err;
}
