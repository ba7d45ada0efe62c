// Faults of the command line and of the files it names, met by the real executable: each is
// refused with a short message before the first frame.
#include <gtest/gtest.h>

#include "app/exe_runner.h"

namespace {
namespace fs = std::filesystem;
using exetest::ExecutableTest;
using exetest::ExeResult;
using exetest::Read;

// Supplies the bytes of a real font, from which the last test cuts a damaged one.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

TEST_F(ExecutableTest, BadCommandLinesStopBeforeTheFirstFrame) {
  // A valid first line followed by binary bytes, so a good beginning is not enough to pass as
  // text. The literal is split after \x7f because a hex escape takes in every hex digit that
  // follows, and the E of ELF is one.
  const char binary[] = "0 down 0.5 0.5\n\x7f" "ELF\x02\x01\x01\0\0\0\x89";
  // The length is passed because the bytes include zeros, where a plain C string would end. The
  // minus one drops the closing zero that the compiler adds.
  Write("binary.replay", std::string(binary, sizeof binary - 1));
  Write("badkey.replay", "0 down 0.5 0.5\n0.1 up\n0.2 key nosuchkey\n");
  Write("badframe.replay", "0 frame 0.016666668\n0.1 frame 0\n");
  // Folders named like files: their endings are right, so the fault shows only when the path is
  // looked at or opened.
  fs::create_directories(dir / "folder.replay");
  fs::create_directories(dir / "folder.png");
  const std::string d = dir.string();
  const struct {
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"--seconds abc", 2, "--seconds: expected a number of seconds, 0 or more, like 10 or 2.5, got 'abc'"},
      {"--seconds 1e400", 2, "--seconds: expected a number of seconds"},
      {"--seed -1", 2, "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
      {"--seed 99999999999999999999", 2, "--seed: expected a whole number from 0 to 18446744073709551615, got '99999999999999999999'"},
      {"--seed 1.5", 2, "--seed: expected a whole number"},
      {"--data-dir ''", 2, "--data-dir: expected a folder, got an empty name"},
      {"--replay " + d + "/folder.replay", 2, "cannot read the replay '" + d + "/folder.replay': it is a folder"},
      {"--replay " + d + "/missing.replay", 2, "cannot read the replay '" + d + "/missing.replay': No such file or directory"},
      {"--replay " + d + "/binary.replay", 2, "cannot read the replay '" + d + "/binary.replay': not a text file"},
      {"--replay " + d + "/badkey.replay", 2, d + "/badkey.replay: line 3: unknown key 'nosuchkey'"},
      {"--replay " + d + "/badframe.replay", 2, d + "/badframe.replay: line 2: frame needs its time step in seconds"},
      {"--screenshot " + d + "/shot.jpg", 2, "--screenshot: the picture is a PNG; give a file name ending in .png, got '" + d + "/shot.jpg'"},
      {"--screenshot " + d + "/no/such/folder/shot.png", 2, "cannot write the picture '" + d + "/no/such/folder/shot.png': No such file or directory"},
      {"--screenshot " + d + "/folder.png", 2, "cannot write the picture '" + d + "/folder.png': Is a directory"},
  };
  for (const auto& c : cases) {
    // Without a fault each would run one frame and print its summary.
    const bool ownDataDir = c.args.find("--data-dir") != std::string::npos;
    // A case about --data-dir brings its own, so no second one is put in front of it. The others
    // get the test's folder, where the store's file would show up if it were opened.
    const ExeResult r = ExecWithoutDataDir((ownDataDir ? "" : "--data-dir " + d + " ") + "--headless " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    // The expected text is the beginning of the message, right after the program's name; some
    // cases leave out the rest.
    EXPECT_NE(r.err.find("rover: " + c.says), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_LT(r.err.size(), 300u) << c.args << "\n" << r.err;  // short, and no raw bytes of a file
    EXPECT_EQ(r.out.find("frames="), std::string::npos) << c.args << ": a frame ran";
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << c.args << ": the store was opened";
  }
  // A name refused for its ending must not have been created on the way.
  EXPECT_FALSE(fs::exists(dir / "shot.jpg"));
}

TEST_F(ExecutableTest, AGoodScreenshotPathLeavesNoFileBeforeTheRunEnds) {
  // The check before the first frame makes and removes the file; a run that is then refused for
  // another reason leaves nothing behind.
  const fs::path png = dir / "shot.png";
  // The picture's path is good and the replay does not exist, so the exit code 2 comes from the
  // replay.
  const ExeResult r = Exec("--headless --screenshot " + png.string() + " --replay " + (dir / "missing.replay").string());
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_FALSE(fs::exists(png));
}

TEST_F(ExecutableTest, HeadlessRunWithoutDataDirPlaysOnATemporaryFolderAndRemovesIt) {
  const fs::path tmp = dir / "tmp", home = dir / "home";
  fs::create_directories(tmp);
  fs::create_directories(home);
  // Moves the run's temporary and home folders into the test's own. Both are made beforehand,
  // because is_empty throws on a path that does not exist. The data home lies inside home and is
  // not made, so anything written there would leave home no longer empty.
  const std::string env = "TMPDIR=" + tmp.string() + " HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string();
  const ExeResult r = ExecWithoutDataDir("--verbose --headless --seconds 11 --fixed-fps 10 --replay " +
                                             std::string(ROVER_SOURCE_DIR) + "/docs/replays/tap-to-start.replay",
                                         env);
  // 11 s at 10 frames per second are 110 frames, long enough for the run to save, which the check
  // for "Saving data..." below relies on. Without a save, two empty folders would prove little.
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string line = "rover: no --data-dir: this run saves to a fresh temporary folder, " + tmp.string() + "/rover-";
  const auto at = r.err.find(line);
  ASSERT_NE(at, std::string::npos) << r.err;
  // The search goes on from the line's beginning, so the ending has to come after it. The rest of
  // the folder's name in between is left open.
  EXPECT_NE(r.err.find(", removed at the end\n", at), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Saving data..."), std::string::npos) << "the run saved nothing, so nothing was shown\n" << r.err;
  EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary folder was left behind";
  EXPECT_TRUE(fs::is_empty(home)) << "the player's own save was touched";
}

TEST_F(ExecutableTest, WindowedRunWithoutADisplayRefusesTheInvisibleDrivers) {
  // Without a display SDL would fall back to its offscreen driver and play unseen until killed.
  for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY", "SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=offscreen"}) {
    // The text goes in front of the command in a shell line, so it may be an assignment or an env
    // command that removes variables.
    const ExeResult r = Exec("--seconds 3", env);
    EXPECT_EQ(r.code, 1) << env << "\n" << r.err;
    EXPECT_NE(r.err.find("rover: cannot start SDL's video (no display? --headless draws without one)"), std::string::npos)
        << env << "\n" << r.err;
  }
  // Headless pictures still use the offscreen driver.
  const ExeResult r = Exec("--headless --seconds 0.1 --resolution 90x160 --screenshot " + (dir / "shot.png").string(),
                           "env -u DISPLAY -u WAYLAND_DISPLAY");
  // The same missing display is no obstacle here, which shows that the refusals above belong to
  // windowed runs.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

TEST_F(ExecutableTest, AFileThatIsNoFontEndsTheRunWithOne) {
  const std::string font = Read(kFont);
  // Read gives an empty text for a missing file, so this stops the test when the font is not
  // installed. It also makes sure that 4000 bytes are a real cut.
  ASSERT_GT(font.size(), 100000u);
  // The cut file keeps the true beginning of a font, so it is told from plain text and reported as
  // damaged. The empty one has nothing to judge and is reported as unreadable.
  const struct {
    std::string name, bytes, says;
  } cases[] = {
      {"text.ttf", "this is not a font\n", "is not a TrueType font"},
      {"cut.ttf", font.substr(0, 4000), "is a damaged font"},
      {"empty.ttf", "", "cannot read the font"},
  };
  for (const auto& c : cases) {
    const fs::path path = Write(c.name, c.bytes);
    const ExeResult r = Exec("--headless --seconds 0 --screenshot " + (dir / "shot.png").string() + " --font " + path.string());
    // A font path that does not exist is bad usage and gives 2, as the option tests show; a file
    // that is there but cannot be used gives 1.
    EXPECT_EQ(r.code, 1) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << "\n" << r.err;
  }
}
