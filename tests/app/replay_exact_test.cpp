// A record plays back the frames it recorded: the same saved rows, whatever the frame time of
// the run that plays it, and from a window to a headless run.
#include <gtest/gtest.h>


#include "app/exe_runner.h"
#include "engine/prefs.h"

namespace {
namespace fs = std::filesystem;
using exetest::ExecutableTest;
using exetest::ExeResult;
using exetest::Read;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }
}  // namespace

TEST_F(ExecutableTest, ARecordPlaysItsOwnFramesAtAnyFixedFps) {
  const fs::path input = Write("input.txt", "0.5 down 0.5 0.6\n0.6 up\n1.0 down 0.5 0.75\n1.2 move 0.5 0.6\n2.0 move 0.7 0.6\n3.0 up\n");
  const fs::path record = dir / "record.txt";
  ExeResult r = Exec("--headless --fixed-fps 30 --seconds 4 --replay " + input.string() + " --record " + record.string(), "",
                     dir / "first");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string text = Read(record);
  EXPECT_EQ(Count(text, " frame 0.033333335\n"), 120) << text.substr(0, 2000);
  EXPECT_NE(text.find("# played on a 540x960 screen"), std::string::npos);
  // At 60 frames a second the recorded steps still rule: the same 120 frames, the same save.
  r = Exec("--headless --fixed-fps 60 --replay " + record.string(), "", dir / "second");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("frames=120 game_time=4.000"), std::string::npos) << r.out;
  EXPECT_EQ(exetest::PlayedRows(dir / "first"), exetest::PlayedRows(dir / "second"));
  // The same input in today's form (no frame lines) at 60 frames a second ends elsewhere.
  r = Exec("--headless --fixed-fps 60 --seconds 4 --replay " + input.string(), "", dir / "third");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(exetest::PlayedRows(dir / "first"), exetest::PlayedRows(dir / "third"));
}

TEST_F(ExecutableTest, UnevenRecordedStepsAreRunAsWritten) {
  const fs::path replay = Write("uneven.txt", "0 frame 0.1\n0.1 frame 0.05\n0.15 frame 0.0125\n0.1625 frame 0.1\n");
  ExeResult r = Exec("--headless --replay " + replay.string());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("frames=4 game_time=0.263"), std::string::npos) << r.out;
  // After the recorded frames, --seconds goes on at the fixed frame time: 0.2625 s, then 8 x 0.1 s.
  r = Exec("--headless --fixed-fps 10 --seconds 1 --replay " + replay.string());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("frames=12 "), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, ASessionRecordedInAWindowEndsTheSameReplayedHeadless) {
  if (!Shell("command -v xvfb-run >/dev/null 2>&1")) GTEST_SKIP() << "no X server can be started: xvfb-run is not installed";
  if (!Shell(Xvfb("1280x1024") + "true >/dev/null 2>&1")) GTEST_SKIP() << "no X server can be started (xvfb-run failed)";
  ASSERT_TRUE(Shell("command -v xdotool >/dev/null 2>&1")) << "xdotool is missing: run tools/setup.sh";

  // A tap to start, then a drag up that drives into the mine and one to the right that turns
  // the rover, by the X server's own pointer, while the game records.
  const fs::path record = dir / "window.replay", windowData = dir / "window", log = dir / "xdotool.txt";
  const fs::path script = Write("drag.sh", R"(#!/bin/sh
ASAN_OPTIONS=detect_leaks=0 ")" + std::string(ROVER_EXE) + R"(" --data-dir ")" + windowData.string() +
                                               R"(" --seconds 9 --record ")" + record.string() + R"(" &
game=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Rover$' | head -1)
[ -n "$wid" ] || { kill $game; exit 3; }
sleep 1.5
xdotool mousemove --window $wid 270 480 click 1
sleep 0.5
xdotool mousemove --window $wid 270 700 mousedown 1
for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --window $wid 270 $((700 - i * 20)); sleep 0.1; done
sleep 1
for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --window $wid $((270 + i * 15)) 500; sleep 0.1; done
sleep 1.5
xdotool mouseup 1
wait $game
)");
  fs::permissions(script, fs::perms::owner_all);
  ASSERT_TRUE(Shell(Xvfb("1280x1024") + script.string() + " >" + log.string() + " 2>&1")) << Read(log);

  const std::string text = Read(record);
  const std::string note = "# played on a ";
  const auto at = text.find(note);
  ASSERT_NE(at, std::string::npos) << text.substr(0, 1000);
  const std::string screen = text.substr(at + note.size(), text.find(' ', at + note.size()) - at - note.size());
  EXPECT_GT(Count(text, " frame "), 20) << "the window recorded no frames";
  EXPECT_GT(Count(text, " move 0.") , 15) << "the drag did not reach the game\n" << text.substr(0, 3000);
  ASSERT_NE(text.find(" up\n"), std::string::npos);

  const ExeResult r = Exec("--headless --resolution " + screen + " --replay " + record.string(), "", dir / "headless");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto windowRows = exetest::PlayedRows(windowData);
  EXPECT_EQ(windowRows, exetest::PlayedRows(dir / "headless"));
  // Played in a window again, where the window's own events wait until the replay ends.
  const fs::path again = dir / "again";
  ASSERT_TRUE(Shell(Xvfb("1280x1024") + "env ASAN_OPTIONS=detect_leaks=0 " + std::string(ROVER_EXE) +
                    " --data-dir " + again.string() + " --replay " + record.string() + " >" + log.string() + " 2>&1"))
      << Read(log);
  EXPECT_EQ(windowRows, exetest::PlayedRows(again));
  // The drag changed the save: an idle run of the same length saves something else.
  ASSERT_EQ(Exec("--headless --seconds 9 --resolution " + screen, "", dir / "idle").code, 0);
  EXPECT_NE(windowRows, exetest::PlayedRows(dir / "idle"));
}
