/*
 * Checks the text form of recorded input from both ends: lines are parsed into timed events,
 * events are formatted back into lines, and a player hands them out to be applied to an engine
 * world. The parsing tests pin what is accepted and the exact words of errors. The playback tests
 * feed parsed events to a player, which is read either frame by frame or by elapsed time. The last
 * tests apply single events to a world and look at its input state or at the calls a component
 * receives.
 */
#include "app/input_replay.h"

#include <gtest/gtest.h>

#include "engine/world.h"

using app::ReplayEvent;
using app::ReplayEventKind;

TEST(InputReplayParse, ReadsEveryEventKindAndSkipsCommentsAndBlankLines) {
  // Twelve lines give nine events: two comments and one blank line drop out. The text also mixes
  // in a CRLF ending, leading spaces and a last line without a newline, none of which may change
  // the result. Events sharing a time, as at 0.2 and 0.3, keep their written order.
  const auto r = app::ParseReplay(
      "# recorded by hand\n"
      "\n"
      "0 down 0.5 0.25\n"
      "0.1 move 1 0\r\n"
      "  0.2 up\n"
      "0.2 key Left Ctrl\n"
      "0.3 pause\n"
      "0.3 resume\n"
      "0.4 focus-lost\n"
      "0.5 focus-gained\n"
      "   # indented comment\n"
      "1.5 quit");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.events.size(), 9u);
  const ReplayEventKind kinds[] = {ReplayEventKind::Down,  ReplayEventKind::Move,   ReplayEventKind::Up,
                                   ReplayEventKind::Key,   ReplayEventKind::Pause,  ReplayEventKind::Resume,
                                   ReplayEventKind::FocusLost, ReplayEventKind::FocusGained, ReplayEventKind::Quit};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(r.events[i].kind, kinds[i]) << i;
  EXPECT_EQ(r.events[0].position, glm::dvec2(0.5, 0.25));
  EXPECT_EQ(r.events[1].position, glm::dvec2(1, 0));
  EXPECT_DOUBLE_EQ(r.events[2].time, 0.2);
  EXPECT_EQ(r.events[3].key, "left ctrl");  // engine key names are lower case
  EXPECT_DOUBLE_EQ(r.events[8].time, 1.5);
}

TEST(InputReplayParse, EmptyTextIsAnEmptyReplay) {
  const auto r = app::ParseReplay("");
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.events.empty());
}

// Each case is a single bad line, paired with a piece of the message it must produce. The cases
// cover the time first, then the event word, then its arguments and anything left over after them.
TEST(InputReplayParse, EachMalformedLineNamesItsLine) {
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"down 0.5 0.5", "expected a time"},
      {"abc down 0.5 0.5", "expected a time"},
      {"nan down 0.5 0.5", "expected a time"},
      {"inf up", "expected a time"},
      {"-1 up", "negative"},
      {"1", "expected an event"},
      {"1 jump", "unknown event 'jump'"},
      {"1 DOWN 0.5 0.5", "unknown event"},
      {"1 down", "needs X and Y"},
      {"1 down 0.5", "needs X and Y"},
      {"1 down 1.5 0.5", "needs X and Y from 0 to 1, got '1.5'"},
      {"1 move 0.5 -0.1", "needs X and Y"},
      {"1 move x 0.5", "needs X and Y"},
      {"1 down 0.5 0.5 0.5", "unexpected '0.5' after down"},
      {"1 up 0.5 0.5", "unexpected '0.5 0.5' after up"},
      {"1 quit now", "unexpected 'now' after quit"},
      {"1 key", "key needs a key name"},
      {"1 pause 3", "unexpected"},
      {"1e400 up", "expected a time"},
      {"1e300 up", "the time '1e300' is beyond a year"},
      {"31536000.5 up", "beyond a year"},
      {"1 key nosuchkey", "unknown key 'nosuchkey'"},
      {"1 key left thumb", "unknown key 'left thumb'"},
      {"1 frame", "frame needs its time step in seconds, above 0 and at most 1, got nothing"},
      {"1 frame 0", "frame needs its time step"},
      {"1 frame -0.01", "frame needs its time step"},
      {"1 frame 1.5", "frame needs its time step"},
      {"1 frame nan", "frame needs its time step"},
      {"1 frame 0.01 0.02", "unexpected '0.02' after frame"},
      {"1 \x01\x02jump", "unknown event '??jump'"},
      {"1 down 0.5 0123456789012345678901234567890123456789012345", "got '0123456789012345678901234567890123456789...'"},
  };
  for (const auto& c : cases) {
    const auto r = app::ParseReplay(std::string("0 down 0 0\n# fine so far\n") + c.line + "\n2 up\n");
    EXPECT_FALSE(r.ok()) << c.line;
    EXPECT_TRUE(r.events.empty()) << c.line;
    EXPECT_EQ(r.error.rfind("line 3: ", 0), 0u) << c.line << " -> " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.line << " -> " << r.error;
  }
}

// Only a smaller time is refused; equal times on neighbouring lines are allowed, as other tests
// here rely on.
TEST(InputReplayParse, TimeThatGoesBackwardsIsAnError) {
  const auto r = app::ParseReplay("1 down 0 0\n0.5 up\n");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, "line 2: the time '0.5' is earlier than the line before");
}

TEST(InputReplayFormat, EveryEventReadsBackAsWritten) {
  std::vector<ReplayEvent> events = {
      {0.0166667, ReplayEventKind::Down, {0.125f, 0.875f}, {}}, {0.5, ReplayEventKind::Move, {1, 0}, {}},
      {0.5, ReplayEventKind::Up, {}, {}},                       {1.25, ReplayEventKind::Key, {}, "left ctrl"},
      {2, ReplayEventKind::Pause, {}, {}},                      {2, ReplayEventKind::Resume, {}, {}},
      {3, ReplayEventKind::FocusLost, {}, {}},                  {3, ReplayEventKind::FocusGained, {}, {}},
      {4, ReplayEventKind::Frame, {}, {}, 1.0f / 60}, {4, ReplayEventKind::Frame, {}, {}, 0.1f},
      {4, ReplayEventKind::Quit, {}, {}}};
  std::string text;
  for (const auto& e : events) text += app::FormatReplayEvent(e) + "\n";
  const auto r = app::ParseReplay(text);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.events.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(r.events[i].kind, events[i].kind);
    // Times are written to six places, so 0.0166667 may come back as 0.016667, about 3e-7 off.
    // Positions and frame steps are compared exactly below, so their text must carry enough digits
    // to restore the same value.
    EXPECT_NEAR(r.events[i].time, events[i].time, 1e-6);
    EXPECT_EQ(r.events[i].position, events[i].position);
    EXPECT_EQ(r.events[i].key, events[i].key);
    EXPECT_EQ(r.events[i].step, events[i].step);
  }
}

TEST(InputReplayFormat, AnyTimeKeepsItsEventWordAndTheLongestOneReadsBack) {
  // The largest double has 309 digits before the point when written out in full, which would push
  // the event word out of a buffer that is too short. Only the first value is also read back,
  // because a year is the parser's limit: 31536000 passes while 31536000.5 is refused.
  for (const double t : {365 * 86400.0, 1e80, 1e300, 1.7976931348623157e308}) {
    const std::string line = app::FormatReplayEvent({t, ReplayEventKind::Quit, {}, {}});
    EXPECT_EQ(line.substr(line.size() - 5), " quit") << t;
  }
  const auto r = app::ParseReplay(app::FormatReplayEvent({365 * 86400.0, ReplayEventKind::Up, {}, {}}));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.events[0].time, 365 * 86400.0);
}

TEST(InputReplayParse, KeyNamesAreTheWindowsNames) {
  const auto r = app::ParseReplay("0 key a\n0 key Space\n0 key left ctrl\n0 key Escape\n0 key 1\n0 key F5\n0 key \xc3\xa4\n0 key -\n");
  // An unknown key name is a parse error, so success here means all eight names were recognised,
  // including a single digit, a dash and a two-byte UTF-8 letter.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.events[1].key, "space");
  EXPECT_EQ(r.events[6].key, "\xc3\xa4");
}

TEST(InputReplayFormat, APointerComesBackOnTheSamePixel) {
  // The window writes pixel / size in double; a replay at the same size must land on the very
  // pixel, or a long session drifts away from the one recorded.
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{432, 768}, std::pair{397, 706}}) {
    eng::World world;
    world.input().SetScreenSize(w, h);
    int misses = 0;
    for (int i = 0; i <= std::max(w, h) * 4; ++i) {
      // Quarter-pixel steps, with each axis held at its own edge: at 540x960, x stops at 540 while
      // y goes on to 960.
      const eng::vec2 p(std::min(static_cast<float>(i) * 0.25f, static_cast<float>(w)), std::min(static_cast<float>(i) * 0.25f, static_cast<float>(h)));
      // Replay positions count down from the top and the world's mouse position counts up from the
      // bottom, hence the 1 - y / h.
      ReplayEvent e{0, ReplayEventKind::Move, {static_cast<double>(p.x) / w, 1 - static_cast<double>(p.y) / h}, {}};
      const auto parsed = app::ParseReplay(app::FormatReplayEvent(e));
      ASSERT_TRUE(parsed.ok()) << parsed.error;
      app::ApplyReplayEvent(parsed.events[0], world);
      // The comparison is exact, with no tolerance. Misses are added up so that a failure reports
      // once per window size, not once per point.
      misses += world.input().mousePosition() != p;
    }
    EXPECT_EQ(misses, 0) << w << "x" << h;
  }
}

TEST(InputReplayPlayback, FramesTakeTheEventsWrittenBeforeThem) {
  app::InputReplay replay(app::ParseReplay("0 down 0.5 0.5\n0 frame 0.016\n0.02 move 0.5 0.4\n0.02 key a\n0.02 frame 0.03\n"
                                           "0.05 frame 0.1\n0.2 up\n0.3 quit\n0.4 key b\n")
                              .events);
  ASSERT_TRUE(replay.hasFrames());
  std::vector<ReplayEvent> due;
  ReplayEvent frame;
  ASSERT_TRUE(replay.TakeFrame(&due, &frame));
  EXPECT_EQ(due.size(), 1u);
  EXPECT_FLOAT_EQ(frame.step, 0.016f);
  due.clear();
  // The second frame takes the move and the key written between the two frame lines; the first
  // frame's down is not given again.
  ASSERT_TRUE(replay.TakeFrame(&due, &frame));
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[1].key, "a");
  EXPECT_FLOAT_EQ(frame.step, 0.03f);
  due.clear();
  ASSERT_TRUE(replay.TakeFrame(&due, &frame));
  EXPECT_TRUE(due.empty());
  EXPECT_FALSE(replay.finished());
  // No frame line is left, so the call returns false, yet it still delivers the up and the quit.
  // The key after the quit is dropped.
  EXPECT_FALSE(replay.TakeFrame(&due, &frame));
  ASSERT_EQ(due.size(), 2u) << "the events after the last frame, up to the quit";
  EXPECT_EQ(due[1].kind, ReplayEventKind::Quit);
  EXPECT_TRUE(replay.finished());
  EXPECT_FALSE(app::InputReplay(app::ParseReplay("0 down 0 0\n1 up\n").events).hasFrames());
}

TEST(InputReplayPlayback, RecordedFrameTimesComeBackOnTheSameFrames) {
  // A headless run records frame k at k/60 s, printed to six places; playing it back must not
  // push any event to the next frame.
  std::string text;
  // Six places can round a time upwards: frame 7 is at 0.11666..., written as 0.116667. Playback
  // must still give that event at 7/60 and not hold it until frame 8.
  for (int k = 0; k < 600; k += 7) text += app::FormatReplayEvent({k / 60.0, ReplayEventKind::Move, {0.5f, 0.5f}, {}}) + "\n";
  auto parsed = app::ParseReplay(text);
  ASSERT_TRUE(parsed.ok());
  app::InputReplay replay(parsed.events);
  for (int frame = 0; frame < 600; ++frame) {
    const auto due = replay.TakeDue(frame / 60.0);
    EXPECT_EQ(due.size(), frame % 7 == 0 ? 1u : 0u) << frame;
  }
  EXPECT_TRUE(replay.finished());
}

TEST(InputReplayPlayback, StopsAtQuit) {
  app::InputReplay replay(app::ParseReplay("0 down 0 0\n0 quit\n0 up\n5 key a\n").events);
  // All four events are due by 10 s, but the quit ends the list; even the up at the same time as
  // the quit is left out.
  const auto due = replay.TakeDue(10);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due.back().kind, ReplayEventKind::Quit);
  EXPECT_TRUE(replay.finished());
  EXPECT_TRUE(replay.TakeDue(20).empty());
}

namespace {
// Notes each application callback as a word, in order, so a test can compare the whole sequence at
// once.
struct AppListener : eng::Component {
  std::vector<std::string> calls;
  void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "unfocus"); }
  void OnApplicationQuit() override { calls.push_back("quit"); }
};
}  // namespace

TEST(InputReplayApply, MapsTopLeftFractionsToBottomLeftPixelsOfTheScreen) {
  eng::World world;
  world.input().SetScreenSize(540, 960);
  app::ApplyReplayEvent({0, ReplayEventKind::Down, {0.25f, 0.25f}, {}}, world);
  EXPECT_TRUE(world.input().GetMouseButtonDown());
  // x is 0.25 * 540 = 135 and y is (1 - 0.25) * 960 = 720.
  EXPECT_EQ(world.input().mousePosition(), eng::vec2(135, 720));
  world.Frame(0.02f);
  // Fractions are scaled by the screen size at the time of applying, so after the resize the
  // bottom right corner is (1000, 0).
  world.input().SetScreenSize(1000, 500);
  app::ApplyReplayEvent({0, ReplayEventKind::Move, {1, 1}, {}}, world);
  EXPECT_EQ(world.input().mousePosition(), eng::vec2(1000, 0));
  EXPECT_TRUE(world.input().GetMouseButton());
  app::ApplyReplayEvent({0, ReplayEventKind::Up, {}, {}}, world);
  EXPECT_TRUE(world.input().GetMouseButtonUp());
  // The up event's own position is left at zero, which would map to (0, 500); the pointer must
  // stay where the last move put it.
  EXPECT_EQ(world.input().mousePosition(), eng::vec2(1000, 0));
  app::ApplyReplayEvent({0, ReplayEventKind::Key, {}, "r"}, world);
  EXPECT_TRUE(world.input().GetKeyDown("r"));
}

TEST(InputReplayApply, ApplicationEventsReachTheComponents) {
  eng::World world;
  auto* listener = world.CreateObject("listener")->AddComponent<AppListener>();
  for (auto kind : {ReplayEventKind::Pause, ReplayEventKind::Resume, ReplayEventKind::FocusLost, ReplayEventKind::FocusGained,
                    ReplayEventKind::Quit})
    app::ApplyReplayEvent({0, kind, {}, {}}, world);
  // No frame is run in between, so the calls must arrive while each event is being applied.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"pause", "resume", "unfocus", "focus", "quit"}));
}
