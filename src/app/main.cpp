// The game's executable: reads the command line, builds the world and the planet scene, then
// runs the frame loop (input -> world frame -> picture) in a window or headless.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <SDL.h>

#include "app/app_options.h"
#include "app/data_folder_lock.h"
#include "app/frame_stats.h"
#include "app/headless_runner.h"
#include "app/input_recorder.h"
#include "app/input_replay.h"
#include "app/platform_window.h"
#include "app/renderer.h"
#include "engine/log.h"
#include "engine/log_file.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"
#include "scenes/planet_tuning.h"
#include "scenes/scene_settings.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "rover: %s\n", message.c_str());
  return code;
}

std::string DataFolder(const app::AppOptions& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  char* pref = SDL_GetPrefPath("rover", "rover");
  std::string dir = pref ? pref : ".";
  SDL_free(pref);
  return dir;
}

// The windowed frame loop, at the display's rate (vsync, and a cap for drivers without it).
int RunWindowed(eng::World& world, const app::AppOptions& o, app::InputReplay* replay, app::InputRecorder* recorder) {
  app::PlatformWindow window;
  app::Renderer renderer;
  app::WindowConfig config;
  config.width = o.width;
  config.height = o.height;
  config.samples = o.msaa;
  config.fullscreen = o.fullscreen;
  std::string error;
  if (!window.Open(config, &error) || !renderer.Init(o.font, &error)) return Fail(1, error);
  eng::log::Info("drawing with " + window.gl().Describe());
  window.gl().SetVsync(true);
  window.ApplySize(world);
  const double minFrame = 1.0 / (o.maxFps > 0 ? o.maxFps : window.refreshRate());

  app::FrameStats stats;
  bool quitNotified = false;
  const auto start = Clock::now();
  auto last = start;
  while (true) {
    const auto frameStart = Clock::now();
    const double now = SecondsBetween(start, frameStart);
    // Input: the window's events, then the recorded ones due by now.
    app::PlatformWindow::Events events = window.Pump(world, now);
    if (recorder)
      for (const auto& e : events.record) recorder->Write(e);
    if (replay) {
      for (const auto& e : replay->TakeDue(now)) {
        app::ApplyReplayEvent(e, world);
        if (recorder) recorder->Write(e);
        quitNotified = quitNotified || e.kind == app::ReplayEventKind::Quit;
      }
    }
    if (events.quit || quitNotified || (o.seconds >= 0 && now >= o.seconds)) break;

    // A long stall (a dragged window, a breakpoint) counts as one tenth of a second.
    const float dt = static_cast<float>(std::min(SecondsBetween(last, frameStart), 0.1));
    last = frameStart;
    world.Frame(dt);
    renderer.Advance(world, dt);
    if (!window.minimized()) {
      renderer.Draw(world, window.width(), window.height());
      window.gl().Swap();
    }
    stats.Add(SecondsBetween(frameStart, Clock::now()) * 1000.0);

    const double spare = minFrame - SecondsBetween(frameStart, Clock::now());
    if (spare > 0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
  }
  if (!quitNotified) {
    if (recorder) recorder->Write({SecondsBetween(start, Clock::now()), app::ReplayEventKind::Quit, {}, {}});
    world.NotifyQuit();
  }
  int code = 0;
  if (!o.screenshot.empty() && !app::SaveScreenshot(renderer, window.gl(), world, window.width(), window.height(), o.screenshot, &error))
    code = Fail(1, error);
  if (o.stats) std::printf("%s\n", stats.Line().c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Initialise: options, scene tunables, recorded input.
  const app::OptionsResult parsed = app::ParseAppOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  const app::AppOptions& o = *parsed.options;
  eng::log::SetVerbose(o.verbose);

  game::PlanetTuning tuning;
  game::SceneSettings settings;
  tuning.Register(settings);
  for (const std::string& assignment : o.sets) {
    std::string error;
    if (!settings.Apply(assignment, &error)) return Fail(2, "--set " + error);
  }
  if (o.listSettings) {
    std::fputs(settings.List().c_str(), stdout);
    return 0;
  }

  std::unique_ptr<app::InputReplay> replay;
  if (!o.replay.empty()) {
    std::ifstream in(o.replay, std::ios::binary);
    if (!in) return Fail(2, "cannot read the replay '" + o.replay + "'");
    std::stringstream text;
    text << in.rdbuf();
    app::ReplayParseResult events = app::ParseReplay(text.str());
    if (!events.ok()) return Fail(2, o.replay + ": " + events.error);
    replay = std::make_unique<app::InputReplay>(std::move(events.events));
  }
  std::unique_ptr<app::InputRecorder> recorder;
  if (!o.record.empty()) {
    recorder = std::make_unique<app::InputRecorder>();
    std::string error;
    if (!recorder->Open(o.record, &error)) return Fail(2, error);
  }

  // The world and its services, then the scene.
  eng::World world;
  world.random().Seed(o.seed);
  world.input().SetScreenSize(o.width, o.height);
  const std::string dataFolder = DataFolder(o);
  // One game per data folder: a second copy would mix two games in one save.
  app::DataFolderLock lock;
  std::string lockError, logError;
  if (lock.Take(dataFolder, &lockError) == app::DataFolderLock::Result::Busy)
    return Fail(1, "another game is running on " + dataFolder);
  const std::string logPath = (std::filesystem::path(dataFolder) / "rover.log").string();
  auto logFile = std::make_unique<eng::LogFile>();
  if (logFile->Open(logPath, eng::LogFile::kDefaultCapBytes, &logError)) eng::log::SetFile(std::move(logFile));
  const std::unique_ptr<eng::PrefStore> prefs = eng::OpenPrefStore((std::filesystem::path(dataFolder) / "prefs.sqlite").string());
  // Where saving is off the store has said why already; otherwise these matter to the player.
  const bool saving = prefs->notStoredReason().empty();
  auto tell = [saving](const std::string& text) { saving ? eng::log::Warning(text) : eng::log::Info(text); };
  if (!lock.held()) tell(lockError + "; another copy of the game on this folder could mix its save with this one's");
  if (!logError.empty()) tell("cannot write the log file " + logPath + ": " + logError);
  world.SetPrefs(prefs.get());
  game::AddPlanetSystems(world, tuning);
  game::RegisterPlanetScene(world, tuning);
  world.LoadSceneNow(0);

  // The loop, then shut down (the runners end with the application's quit).
  const int code = o.headless ? app::RunHeadless(world, o, replay.get(), recorder.get())
                              : RunWindowed(world, o, replay.get(), recorder.get());
  SDL_Quit();
  return code;
}
