/*
 * Plays a world in a window, one frame per call, with input from the window, a replay and the
 * autoplay. Open has to succeed before Frame is called, and Finish closes the run. With a fixed
 * step the clock follows the frames played; otherwise it is the wall time since Open. Input goes
 * to the recorder first, then the frame's own line, and only then does the world advance, so a
 * record holds events ahead of the frame they act on.
 */
#include "app/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/autoplay_driver.h"
#include "app/input_recorder.h"
#include "app/input_replay.h"
#include "engine/log.h"
#include "engine/world.h"

namespace app {

namespace {
double SecondsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}
}  // namespace

// The replay, recorder and autoplay may each be null and are not owned. The options are kept by
// reference, so they have to outlive the loop.
FrameLoop::FrameLoop(eng::World& world, const AppOptions& options, InputReplay* replay, InputRecorder* recorder,
                     AutoplayDriver* autoplay)
    : world_(world), options_(options), replay_(replay), recorder_(recorder), autoplay_(autoplay) {}

bool FrameLoop::Open(std::string* error) {
  WindowConfig config;
  config.width = options_.width;
  config.height = options_.height;
  config.samples = options_.msaa;
  config.fullscreen = options_.fullscreen;
  if (!window_.Open(config, error) || !renderer_.Init(options_.font, error)) return false;
  eng::log::Info("drawing with " + window_.gl().Describe());
  renderer_.WarmUp();
#ifndef __EMSCRIPTEN__
  // The browser paces its animation frames itself.
  window_.gl().SetVsync(true);
#endif
  window_.ApplySize(world_);
  if (recorder_) recorder_->NoteScreen(window_.width(), window_.height());
  minFrame_ = 1.0 / (options_.maxFps > 0 ? options_.maxFps : window_.refreshRate());
  // The callback holds this loop's address, so the autoplay must not take pictures after the loop
  // is gone.
  if (autoplay_)
    autoplay_->shoot = [this](const std::string& path) {
      std::string shotError;
      return SaveScreenshot(renderer_, window_.gl(), world_, window_.width(), window_.height(), path, &shotError);
    };
  recordedFrames_ = replay_ && replay_->hasFrames();
  // Set last, so that the time spent opening and warming up does not count as the first frame.
  start_ = last_ = frameStart_ = Clock::now();
  return true;
}

double FrameLoop::wallSeconds() const { return SecondsBetween(start_, Clock::now()); }

// A negative limit means none. With a fixed step the frames are counted, so 2 seconds at 60 frames
// per second is exactly 120. Recorded steps can vary, so there the clock decides, with a small
// tolerance for the rounding of summed steps.
bool FrameLoop::Ended(double now) const {
  if (options_.seconds < 0) return false;
  if (!options_.fixedStep) return now >= options_.seconds;
  // Where a headless run of the same input ends.
  if (recordedFrames_) return now >= options_.seconds - 1e-9;
  return frames_ >= std::llround(options_.seconds * options_.fixedFps);
}

bool FrameLoop::Frame() {
  const bool fixed = options_.fixedStep;
  frameStart_ = Clock::now();
  const double now = fixed ? gameClock_ : SecondsBetween(start_, frameStart_);
  // Checked before any input is read, so events due at the end time are neither applied nor
  // recorded.
  if (fixed && Ended(now)) return false;
  // Input: the window's events, then the recorded ones due by now (or before the next frame).
  PlatformWindow::Events events = window_.Pump(world_, now, !(recordedFrames_ && !replay_->finished()));
  if (recorder_)
    for (const auto& e : events.record) recorder_->Write(e);
  const double fixedDt = 1.0 / options_.fixedFps;
  // A long stall (a dragged window, a breakpoint) counts as one tenth of a second.
  ReplayEvent frameLine{now, ReplayEventKind::Frame, {}, {},
                        static_cast<float>(fixed ? fixedDt : std::min(SecondsBetween(last_, frameStart_), 0.1))};
  last_ = frameStart_;
  if (replay_) {
    std::vector<ReplayEvent> due;
    if (!recordedFrames_)
      due = replay_->TakeDue(now);
    else if (!replay_->TakeFrame(&due, &frameLine))
      frameLine.time = now;
    for (const auto& e : due) {
      ApplyReplayEvent(e, world_);
      if (recorder_) recorder_->Write(e);
      // This Quit is already applied and recorded; the flag keeps Finish from sending a second
      // one.
      quitNotified_ = quitNotified_ || e.kind == ReplayEventKind::Quit;
    }
  }
  if (autoplay_) {
    // No game time has passed before the first fixed frame, so the autoplay gets a step of 0
    // there.
    const float autoplayStep = fixed ? (frames_ > 0 ? static_cast<float>(fixedDt) : 0.0f) : frameLine.step;
    for (const auto& e : autoplay_->Frame(world_, now, autoplayStep))
      if (recorder_) recorder_->Write(e);
    if (autoplay_->finished()) return false;
  }
  // Leaves before the frame line is written, so the record has no frame that was not played.
  if (events.quit || quitNotified_ || (!fixed && Ended(now))) return false;

  // Recorded frames come no faster than they were played (in the browser, as fast as its frames).
  double paced = 0;
#ifndef __EMSCRIPTEN__
  if (!fixed && frameLine.time > now) {
    const auto sleepStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(frameLine.time - now));
    // The real length of the sleep, which may exceed what was asked for; it is taken out of the
    // frame time below.
    paced = SecondsBetween(sleepStart, Clock::now());
  }
#endif
  if (recorder_) recorder_->Write(frameLine);
  const float dt = frameLine.step;
  world_.Frame(dt);
  // The fixed clock is the count times the step, not a running sum, so rounding does not build up.
  ++frames_;
  // Recorded frames keep the file's clock, as in a headless run.
  if (fixed) gameClock_ = recordedFrames_ ? frameLine.time + dt : static_cast<double>(frames_) * fixedDt;
  if (world_.quitRequested()) return false;
  // A minimised window has nothing to show, but the renderer's own state still keeps up with the
  // world.
  if (window_.minimized()) {
    renderer_.Advance(world_, dt);
  } else {
    renderer_.AdvanceAndDraw(world_, dt, window_.width(), window_.height());
    window_.gl().Swap();
  }
  stats_.Add((SecondsBetween(frameStart_, Clock::now()) - paced) * 1000.0);
  return true;
}

// Negative when the frame took longer than its share: at 60 frames per second, 5 ms of work leaves
// about 11.7 ms and 20 ms leaves about -3.3.
double FrameLoop::Spare() const { return minFrame_ - SecondsBetween(frameStart_, Clock::now()); }

// The quit is sent before the screenshot, so the picture shows the world after it. A failed
// screenshot gives 1 and a failed autoplay 4; when both fail, 1 stays.
int FrameLoop::Finish() {
  const double end = options_.fixedStep ? gameClock_ : wallSeconds();
  if (!quitNotified_) {
    if (recorder_) recorder_->Write({end, ReplayEventKind::Quit, {}, {}, 0});
    world_.NotifyQuit();
  }
  int code = 0;
  std::string error;
  if (!options_.screenshot.empty() &&
      !SaveScreenshot(renderer_, window_.gl(), world_, window_.width(), window_.height(), options_.screenshot, &error)) {
    std::fprintf(stderr, "rover: %s\n", error.c_str());
    code = 1;
  }
  if (autoplay_) {
    autoplay_->Print(stdout, end);
    if (autoplay_->failed() && code == 0) code = 4;
  }
  if (options_.stats) std::printf("%s\n", stats_.Line().c_str());
  return code;
}

}  // namespace app
