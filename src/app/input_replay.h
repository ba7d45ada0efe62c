#pragma once
// Recorded input: a text file with one event a line and '#' comment lines.
//
//   T down X Y | T move X Y | T up      primary pointer; X, Y from 0 to 1, origin top left
//   T key NAME                          a key pressed and released (NAME as the engine spells it)
//   T pause | T resume | T focus-lost | T focus-gained | T quit
//
// T is seconds of real time since the start of the run, never decreasing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {
class World;
}

namespace app {

enum class ReplayEventKind { Down, Move, Up, Key, Pause, Resume, FocusLost, FocusGained, Quit };

struct ReplayEvent {
  double time = 0;  // seconds since the start of the run
  ReplayEventKind kind = ReplayEventKind::Down;
  eng::vec2 position{0};  // Down and Move: 0..1, origin top left
  std::string key;        // Key
};

struct ReplayParseResult {
  std::vector<ReplayEvent> events;
  std::string error;  // "line N: ..." for the first bad line; empty when the text is good
  bool ok() const { return error.empty(); }
};

ReplayParseResult ParseReplay(std::string_view text);
// One line of the format, without the line break; ParseReplay reads it back to the same event.
std::string FormatReplayEvent(const ReplayEvent& e);

// Gives an event to the world: pointer positions become pixels of the current screen size
// (origin bottom left), application events become the world's notifications.
void ApplyReplayEvent(const ReplayEvent& e, eng::World& world);

// Plays recorded events back in time order.
class InputReplay {
 public:
  explicit InputReplay(std::vector<ReplayEvent> events) : events_(std::move(events)) {}
  // The events due by `now` (seconds since the start, with a little slack for the rounding of
  // a fixed frame time), in file order; stops after a quit.
  std::vector<ReplayEvent> TakeDue(double now);
  bool finished() const { return next_ >= events_.size() || quit_; }

 private:
  std::vector<ReplayEvent> events_;
  std::size_t next_ = 0;
  bool quit_ = false;
};

}  // namespace app
