#pragma once
// The frame loop of a window, one frame at a time: input, the world's frame, the picture. The
// desktop calls Frame until the run is over, sleeping what Spare says between frames; the browser
// calls it once per animation frame. Both play the same world and scene.
#include <chrono>
#include <string>

#include "app/app_options.h"
#include "app/frame_stats.h"
#include "app/platform_window.h"
#include "app/renderer.h"

namespace eng {
class World;
}

namespace app {

class AutoplayDriver;
class InputRecorder;
class InputReplay;

class FrameLoop {
 public:
  FrameLoop(eng::World& world, const AppOptions& options, InputReplay* replay, InputRecorder* recorder,
            AutoplayDriver* autoplay);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Opens the window and its renderer.
  bool Open(std::string* error);
  // One frame. False once the run is over (closed, quit, --seconds reached, autoplay done); the
  // frame that says so runs nothing.
  bool Frame();
  // Seconds left of the last frame's share of the display's rate (a cap for drivers without vsync).
  double Spare() const;
  // Ends the run with the application's quit, writes the --screenshot and prints the autoplay's
  // summary and the --stats line. Returns the exit code.
  int Finish();

  long long frames() const { return frames_; }
  double wallSeconds() const;

 private:
  using Clock = std::chrono::steady_clock;
  bool Ended(double now) const;

  eng::World& world_;
  const AppOptions& options_;
  InputReplay* replay_;
  InputRecorder* recorder_;
  AutoplayDriver* autoplay_;
  PlatformWindow window_;
  Renderer renderer_;
  FrameStats stats_;
  bool recordedFrames_ = false;  // the replay plays its own steps; the window's input waits until it ends
  bool quitNotified_ = false;
  double minFrame_ = 1.0 / 60;
  long long frames_ = 0;
  double gameClock_ = 0;  // --fixed-step: seconds of frames so far, the clock of input and --seconds
  Clock::time_point start_, last_, frameStart_;
};

}  // namespace app
