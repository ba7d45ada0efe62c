#pragma once
// Recorded input: a text file with one event a line and '#' comment lines.
//
//   T down X Y | T move X Y | T up      primary pointer; X, Y from 0 to 1, origin top left
//   T key NAME                          a key pressed and released (NAME as the engine spells it)
//   T pause | T resume | T focus-lost | T focus-gained | T quit
//   T frame DT                          one frame of DT seconds runs here
//
// T is seconds of real time since the start of the run, never decreasing, at most a year. A file with frame
// lines plays exactly those frames: the events before a frame line are given to the game before
// that frame. A file without them (hand-written, or of older recordings) gives each event before
// the first frame that starts at or after its T.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {
class World;
}

namespace app {

enum class ReplayEventKind { Down, Move, Up, Key, Pause, Resume, FocusLost, FocusGained, Quit, Frame };

struct ReplayEvent {
  double time = 0;  // seconds since the start of the run
  ReplayEventKind kind = ReplayEventKind::Down;
  // Down and Move: 0..1, origin top left; double, so that a pixel of the screen comes back exact.
  glm::dvec2 position{0};
  std::string key;  // Key
  float step = 0;   // Frame: the frame's time step in seconds, as the world was given it
};

struct ReplayParseResult {
  std::vector<ReplayEvent> events;
  std::string error;  // "line N: ..." for the first bad line; empty when the text is good
  bool ok() const { return error.empty(); }
};

ReplayParseResult ParseReplay(std::string_view text);
// Reads and parses a replay file; the error names what is wrong with the file itself (a folder,
// unreadable with the system's reason, not text, too large) or its first bad line.
ReplayParseResult ReadReplayFile(const std::string& path);
// One line of the format, without the line break; ParseReplay reads it back to the same event
// (positions and frame steps to the last bit).
std::string FormatReplayEvent(const ReplayEvent& e);

// Gives an event to the world: pointer positions become pixels of the current screen size
// (origin bottom left), application events become the world's notifications. Frame lines are
// the runner's business and change nothing here.
void ApplyReplayEvent(const ReplayEvent& e, eng::World& world);

// Plays recorded events back in time order.
class InputReplay {
 public:
  explicit InputReplay(std::vector<ReplayEvent> events);
  // The file holds frame lines: the runner takes frames with TakeFrame, not TakeDue.
  bool hasFrames() const { return hasFrames_; }
  // The events due by `now` (seconds since the start, with a little slack for the rounding of
  // a fixed frame time), in file order; stops after a quit.
  std::vector<ReplayEvent> TakeDue(double now);
  // The events up to the next frame line, in file order, appended to *due, and that frame line
  // in *frame. False when no frame is left: *due then holds the events after the last frame.
  // Stops after a quit.
  bool TakeFrame(std::vector<ReplayEvent>* due, ReplayEvent* frame);
  bool finished() const { return next_ >= events_.size() || quit_; }

 private:
  std::vector<ReplayEvent> events_;
  std::size_t next_ = 0;
  bool quit_ = false;
  bool hasFrames_ = false;
};

}  // namespace app
