/*
 * Plays a world without a visible window as fast as it will go, then prints a summary and returns
 * an exit code. Each turn of the loop checks for the end, applies and records the input, and
 * advances the world by one step. Game time is built from the steps, so a slow machine does not
 * change it. A hidden window and renderer are made only when the options can call for a picture.
 */
#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include <unistd.h>

#include "app/autoplay_driver.h"
#include "app/frame_stats.h"
#include "app/input_recorder.h"
#include "app/input_replay.h"
#include "app/platform_window.h"
#include "app/renderer.h"
#include "app/saved_rows.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;
double MillisecondsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
}  // namespace

// Without a preference store both save counts are 0. The saves figure includes those that were not
// stored.
std::string RunSummary(const eng::World& world, long long frames, double wallSeconds) {
  const eng::PrefStore::SaveCounts saves = world.prefs() ? world.prefs()->saveCounts() : eng::PrefStore::SaveCounts{};
  char line[160];
  std::snprintf(line, sizeof line, "frames=%lld game_time=%.3f wall_time=%.3f saves=%d not_stored=%d", frames, world.time().time,
                wallSeconds, saves.stored + saves.notStored, saves.notStored);
  return line;
}

// The replay, recorder and autoplay may each be null. Returns 1 when the window or the final
// screenshot fails, 4 when the autoplay fails and 3 when no save was stored; the first of these to
// be found, in that order, is kept. A window that fails to open returns at once, before any frame
// or quit.
int RunHeadless(eng::World& world, const AppOptions& o, InputReplay* replay, InputRecorder* recorder, AutoplayDriver* autoplay) {
  const auto wallStart = Clock::now();
  // The picture needs GL; a run without one never starts the video subsystem.
  std::unique_ptr<PlatformWindow> window;
  // Declared after the window so that it is destroyed first, while the window's GL context still
  // exists.
  std::unique_ptr<Renderer> renderer;
  if (!o.screenshot.empty() || (autoplay && !o.shotsDir.empty())) {
    std::string error;
    window = std::make_unique<PlatformWindow>();
    WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    config.samples = o.msaa;
    config.offscreen = true;
    renderer = std::make_unique<Renderer>();
    if (!window->Open(config, &error) || !renderer->Init(o.font, &error)) {
      std::fprintf(stderr, "rover: %s\n", error.c_str());
      return 1;
    }
  }
  world.input().SetScreenSize(o.width, o.height);
  if (recorder) recorder->NoteScreen(o.width, o.height);
  // The callback refers to locals of this function, so it must not be called after the return.
  if (autoplay && renderer)
    autoplay->shoot = [&](const std::string& path) {
      std::string error;
      return SaveScreenshot(*renderer, window->gl(), world, window->width(), window->height(), path, &error);
    };
  // A long autoplay says where it is, on a terminal only, at most twice a second.
  const bool progress = autoplay && isatty(STDERR_FILENO);
  double progressAt = 3;
  bool progressShown = false;

  const double dt = 1.0 / o.fixedFps;
  // -1 stands for no limit; 2.5 seconds at 60 frames per second gives 150 frames.
  const long long limit = o.seconds >= 0 ? std::llround(o.seconds * o.fixedFps) : -1;
  // A replay with frame lines gives every frame's step; after its last frame the fixed step goes on.
  const bool recordedFrames = replay && replay->hasFrames();
  FrameStats stats;
  bool quitNotified = false;
  long long frame = 0;
  double now = 0;
  while (true) {
    // Recorded steps can differ in length, so such a run ends by its clock, with a tolerance for
    // summed rounding; other runs end by frame count.
    if (recordedFrames ? o.seconds >= 0 && now >= o.seconds - 1e-9 : limit >= 0 && frame >= limit) break;
    float step = static_cast<float>(dt);
    ReplayEvent frameLine{now, ReplayEventKind::Frame, {}, {}, step};
    bool fromFile = false;
    if (recordedFrames) {
      std::vector<ReplayEvent> due;
      fromFile = replay->TakeFrame(&due, &frameLine);
      for (const ReplayEvent& e : due) {
        ApplyReplayEvent(e, world);
        if (recorder) recorder->Write(e);
        quitNotified = quitNotified || e.kind == ReplayEventKind::Quit;
      }
      // A replayed quit ends the run before its frame is played. Past the file's last frame, only
      // a time limit keeps the run going.
      if (quitNotified || (!fromFile && o.seconds < 0)) break;
      step = frameLine.step;
    } else {
      if (autoplay) {
        // The first step is 0, since no game time has passed yet.
        for (const ReplayEvent& e : autoplay->Frame(world, now, frame > 0 ? static_cast<float>(dt) : 0.0f))
          if (recorder) recorder->Write(e);
        if (autoplay->finished()) break;
      } else if (limit < 0 && (replay ? replay->finished() && frame > 0 : frame >= 1)) {
        // With neither a limit nor an autoplay, the run lasts until the replay has no more events,
        // and at least one frame; without a replay it is a single frame.
        break;
      }
      if (replay) {
        for (const ReplayEvent& e : replay->TakeDue(now)) {
          ApplyReplayEvent(e, world);
          if (recorder) recorder->Write(e);
          quitNotified = quitNotified || e.kind == ReplayEventKind::Quit;
        }
        if (quitNotified) break;
      }
    }
    // Written after the frame's events and before the frame is played, the same order as in a
    // windowed run.
    if (recorder) recorder->Write(frameLine);
    const auto frameStart = Clock::now();
    world.Frame(step);
    // Nothing is drawn here, but particles and trails have to move along for a later picture to
    // show them.
    if (renderer) renderer->Advance(world, step);
    stats.Add(MillisecondsSince(frameStart));
    ++frame;
    // Recorded frames keep the file's clock, so that a record of this run never goes back in time.
    now = recordedFrames ? frameLine.time + step : static_cast<double>(frame) * dt;
    if (world.quitRequested()) break;
    if (progress && MillisecondsSince(wallStart) / 1000.0 >= progressAt) {
      progressAt += 0.5;
      std::fprintf(stderr, "\r\033[K%s", autoplay->Progress(now).c_str());
      progressShown = true;
    }
  }
  // Wipes the progress line, which each update overwrites in place, so that later output starts on
  // an empty one.
  if (progressShown) std::fprintf(stderr, "\r\033[K");
  // A quit from the replay was already applied and recorded, so it is not sent twice.
  if (!quitNotified) {
    if (recorder) recorder->Write({now, ReplayEventKind::Quit, {}, {}, 0});
    world.NotifyQuit();
  }

  int code = 0;
  // The window may be open only for the autoplay's milestone pictures; the last frame is written when asked for.
  if (renderer && !o.screenshot.empty()) {
    std::string error;
    if (!SaveScreenshot(*renderer, window->gl(), world, window->width(), window->height(), o.screenshot, &error)) {
      std::fprintf(stderr, "rover: %s\n", error.c_str());
      code = 1;
    }
  }
  if (autoplay) {
    autoplay->Print(stdout, now);
    if (autoplay->failed()) {
      std::fprintf(stderr, "rover: the autoplay did not win %d planet%s within %g s of game time; it got stuck at: %s\n", o.levels,
                   o.levels == 1 ? "" : "s", o.autoplayLimit * o.levels, autoplay->Progress(now).c_str());
      if (code == 0) code = 4;
    }
  }
  // Read after the quit, so that saves made in response to it are counted.
  const eng::PrefStore::SaveCounts saves = world.prefs() ? world.prefs()->saveCounts() : eng::PrefStore::SaveCounts{};
  std::printf("%s\n", RunSummary(world, frame, MillisecondsSince(wallStart) / 1000.0).c_str());
  if (o.printRows && world.prefs())
    for (const std::string& line : SavedRowLines(*world.prefs())) std::printf("%s\n", line.c_str());
  // Fails only when not one save got through; a partial loss shows just in the summary. Without a
  // store the counts are 0, so prefs() is not null inside.
  if (saves.notStored > 0 && saves.stored == 0) {
    const std::string why = world.prefs()->notStoredReason();
    std::fprintf(stderr, "rover: none of the run's %d saves was stored (%s)\n", saves.notStored,
                 why.empty() ? "every one failed; rover.log says why" : why.c_str());
    if (code == 0) code = 3;
  }
  if (o.stats) std::printf("%s\n", stats.Line().c_str());
  return code;
}

}  // namespace app
