// Runs the real executable headless, as a player's CI would.
#include <gtest/gtest.h>

#include "app/exe_runner.h"
#include "engine/prefs.h"

namespace {
namespace fs = std::filesystem;
using exetest::ExecutableTest;
using exetest::ExeResult;
using exetest::Read;
}  // namespace

TEST_F(ExecutableTest, HeadlessRunPrintsItsSummaryAndNeedsNoVideo) {
  // A video driver that does not exist: a headless run without a picture never asks for one.
  const ExeResult r = Exec("--headless --seconds 0.5 --fixed-fps 20 --stats", "SDL_VIDEODRIVER=no-such-driver");
  ASSERT_EQ(r.code, 0) << r.err;
  // 0.5 s at 20 frames per second are exactly 10 frames. The wall time differs from run to run, so
  // only its label is compared.
  EXPECT_NE(r.out.find("frames=10 game_time=0.500 wall_time="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("frame_ms median="), std::string::npos) << r.out;
  // The newline right after the count tells this match from the summary above, where game_time
  // follows.
  EXPECT_NE(r.out.find(" frames=10\n"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, OnlyAPictureLoadsSdlsLibraryIntoAHeadlessRun) {
  // The dynamic loader names on stderr every library it opens.
  for (const char* args : {"--headless --seconds 0", "--headless --autoplay --seconds 2"}) {
    const ExeResult r = Exec(args, "LD_DEBUG=files");
    ASSERT_EQ(r.code, 0) << args;
    EXPECT_EQ(r.err.find("libSDL2"), std::string::npos) << args;
  }
  // The counter-check: the library's name does appear when a picture is asked for, so its absence
  // above means that it was not loaded and not that the loader's output was missing.
  const ExeResult shot = Exec("--headless --seconds 0.1 --screenshot " + (dir / "shot.png").string(), "LD_DEBUG=files");
  ASSERT_EQ(shot.code, 0);
  EXPECT_NE(shot.err.find("libSDL2"), std::string::npos);
}

TEST_F(ExecutableTest, AHeadlessRunWhoseSavesAllFailedSaysSoAndExitsWithThree) {
  // A folder where the save file should be: the store keeps the run in memory.
  fs::create_directories(dir / "prefs.sqlite");
  ExeResult r = Exec("--headless --seconds 11 --fixed-fps 10");
  // 11 s of game time hold two saves, and at 10 frames per second they take only 110 frames.
  // Failed saves do not stop the run: it plays to its end and reports them in the exit code.
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.out.find(" saves=2 not_stored=2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("none of the run's 2 saves was stored"), std::string::npos) << r.err;
  // Deletes the folder only if it is empty and throws otherwise, so it also shows that the run put
  // nothing inside. The same command then stores both saves.
  fs::remove(dir / "prefs.sqlite");
  r = Exec("--headless --seconds 11 --fixed-fps 10");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(" saves=2 not_stored=0\n"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, BadSettingsAndReplaysExitWithTwo) {
  // First a known setting with a value that is refused, then a name that does not exist: both
  // count as bad usage, and the message names the setting.
  ExeResult r = Exec("--headless --set mine.coalChance=200");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("mine.coalChance"), std::string::npos) << r.err;
  r = Exec("--headless --set no.such.thing=1");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("unknown setting 'no.such.thing'"), std::string::npos) << r.err;
  const fs::path replay = Write("bad.txt", "# ok\n0 down 0.5 0.5\n0.1 drag 0.5 0.5\n");
  r = Exec("--headless --replay " + replay.string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 3: unknown event 'drag'"), std::string::npos) << r.err;
  r = Exec("--headless --replay " + (dir / "missing.txt").string());
  EXPECT_EQ(r.code, 2);
  r = Exec("--bogus");
  EXPECT_EQ(r.code, 2);
}

TEST_F(ExecutableTest, ListSettingsShowsOverriddenValues) {
  const ExeResult r = Exec("--set rover.speed=7.5 --list-settings");
  ASSERT_EQ(r.code, 0) << r.err;
  // The space after the number keeps 7.5 from matching a longer one such as 7.55. The second
  // setting was not overridden and is listed with its own value.
  EXPECT_NE(r.out.find("rover.speed = 7.5 "), std::string::npos);
  EXPECT_NE(r.out.find("mine.coalChance = 30 "), std::string::npos);
}

TEST_F(ExecutableTest, SettingsThatDoNotFitTogetherStopTheRunBeforeAnyFrame) {
  // The four-million-block grid once took minutes to build; now it is refused at once.
  const struct {
    const char* sets;
    const char* says;
  } cases[] = {
      {"--set mine.minPosX=100 --set mine.maxPosX=-100", "rover: --set: mine.minPosX (100) is above mine.maxPosX (-100)\n"},
      {"--set mine.stepX=0.1 --set mine.stepZ=0.1 --set mine.minPosX=-100 --set mine.maxPosX=100 --set mine.minPosZ=-100 "
       "--set mine.maxPosZ=100",
       "more than the 5000 a game can start with"},
  };
  // In the second case the mine spans 200 units in steps of 0.1, which makes about 2000 places
  // along X and as many along Z.
  for (const auto& c : cases) {
    const ExeResult r = Exec("--headless --seconds 5 " + std::string(c.sets));
    EXPECT_EQ(r.code, 2) << c.sets;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("frames="), std::string::npos) << r.out;
    // The settings are checked before the store is opened, so a refused run leaves no save file.
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
  }
}

TEST_F(ExecutableTest, ReplayRecordedAgainGivesTheSameRecord) {
  const fs::path input = Write("input.txt",
                               "0.1 down 0.5 0.8\n0.15 move 0.5 0.6\n0.3 move 0.52 0.4\n0.5 up\n0.6 key space\n"
                               "0.7 focus-lost\n0.8 focus-gained\n0.9 pause\n1.0 resume\n");
  const fs::path first = dir / "first.txt", second = dir / "second.txt";
  // The first run turns the hand-written input into a record, and the second replays that record
  // under the same seed and length. Events of several kinds are included, so each has to survive
  // being written and read again.
  ExeResult r = Exec("--headless --seconds 1.5 --seed 5 --replay " + input.string() + " --record " + first.string());
  ASSERT_EQ(r.code, 0) << r.err;
  // 1.5 s at the default 60 frames per second are 90 frames.
  EXPECT_NE(r.out.find("frames=90 "), std::string::npos) << r.out;
  r = Exec("--headless --seconds 1.5 --seed 5 --replay " + first.string() + " --record " + second.string());
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string a = Read(first), b = Read(second);
  // The record holds the frames as well as the input, each event before the frame that takes it
  // in. 0.016666668 is 1/60 as a float, with enough digits to read back the same value.
  EXPECT_NE(a.find("0.100000 down 0.5 0.8\n0.100000 frame 0.016666668\n"), std::string::npos) << a;
  EXPECT_NE(a.find("1.500000 quit"), std::string::npos) << a;
  // Compares the record with its own record, not with the input file, which lacks the frame lines
  // and the closing quit.
  EXPECT_EQ(a, b);
}

TEST_F(ExecutableTest, ReplayWithoutSecondsEndsAtItsQuit) {
  const fs::path input = Write("input.txt", "0 down 0.5 0.5\n0.25 quit\n");
  const ExeResult r = Exec("--headless --fixed-fps 20 --replay " + input.string());
  ASSERT_EQ(r.code, 0) << r.err;
  // No length is given, so the quit at 0.25 s ends the run after 0.25 * 20 = 5 frames.
  EXPECT_NE(r.out.find("frames=5 game_time=0.250"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, HeadlessScreenshotIsAPngOfTheResolution) {
  const fs::path png = dir / "shot.png";
  const ExeResult r = Exec("--headless --seconds 0.1 --resolution 270x480 --screenshot " + png.string());
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string bytes = Read(png);
  // A PNG begins with 8 bytes of signature and a 25-byte header chunk, 33 in all, so the reads
  // below stay inside the text.
  ASSERT_GT(bytes.size(), 33u);
  // The name starts at the second byte; the first one is not a letter.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // PNG numbers have their highest byte first: 00 00 01 0E gives 256 + 14 = 270. The casts keep
  // bytes of 0x80 and more from turning negative.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  // The width comes after the signature, the chunk's length and its name, 8 + 4 + 4 = 16, and the
  // height 4 bytes later.
  EXPECT_EQ(be32(16), 270);
  EXPECT_EQ(be32(20), 480);
}

TEST_F(ExecutableTest, SameReplayAndSeedGiveTheSameSavedState) {
  const fs::path input = Write("input.txt", "0.2 down 0.5 0.7\n0.4 move 0.5 0.4\n1.2 up\n1.5 pause\n1.6 resume\n");
  const fs::path a = dir / "a", b = dir / "b";
  for (const fs::path& data : {a, b}) {
    // Each run has a folder of its own; in a shared one the second would start from what the first
    // had saved.
    const ExeResult r = Exec("--headless --seconds 2 --seed 9 --replay " + input.string(), "", data);
    ASSERT_EQ(r.code, 0) << r.err;
  }
  EXPECT_EQ(exetest::PlayedRows(a), exetest::PlayedRows(b));
}

TEST_F(ExecutableTest, TheTerminalShowsOnlyThePlayersWarningsUnlessVerboseAndTheLogFileKeepsAll) {
  ExeResult r = Exec("--headless --seconds 11");
  ASSERT_EQ(r.code, 0) << r.err;
  // The log checked below does hold a warning, so being a warning is not enough to reach the
  // terminal.
  EXPECT_EQ(r.err, "");
  const std::string logged = Read(dir / "rover.log");
  EXPECT_NE(logged.find(" Saving data...\n"), std::string::npos) << logged;
  EXPECT_NE(logged.find(" warning: Reload scripts! - Ctrl + R\n"), std::string::npos) << logged;

  r = Exec("--headless --seconds 11 --verbose");
  ASSERT_EQ(r.code, 0) << r.err;
  // Here the saving line and that same warning have to appear on the terminal.
  EXPECT_NE(r.err.find("Saving data...\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("warning: Reload scripts! - Ctrl + R\n"), std::string::npos) << r.err;
}

TEST_F(ExecutableTest, ADataFolderThatIsAFileSaysOnceThatSavingIsOffAndLogsEverySaveAsNotStored) {
  const fs::path file = Write("plain", "not a folder");
  // No save of the run was stored: the run says so at its end and exits with 3.
  ExeResult r = Exec("--headless --seconds 21", "", file);
  ASSERT_EQ(r.code, 3) << r.err;
  // The whole text is compared, so a warning repeated at each of the three saves would fail the
  // test.
  EXPECT_EQ(r.err, "warning: Preferences: could not create the folder \"" + file.string() +
                       "\" (Not a directory); keeping preferences in memory only, they will not be saved\n"
                       "rover: none of the run's 3 saves was stored (" + file.string() + " is not a folder)\n");
  r = Exec("--headless --seconds 21 --verbose", "", file);
  ASSERT_EQ(r.code, 3) << r.err;
  const std::string notStored = "Saving data... not stored: " + file.string() + " is not a folder\n";
  // Two copies in a row: each save that fails logs its own line, with nothing in between.
  EXPECT_NE(r.err.find(notStored + notStored), std::string::npos) << r.err;
  // The file that stands in the folder's place keeps its content through both runs.
  EXPECT_EQ(Read(file), "not a folder");
}
