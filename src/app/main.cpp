// The game's executable: reads the command line, builds the world and the planet scene, then
// runs the frame loop (input -> world frame -> picture) in a window or headless.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include <SDL.h>

#include "app/analytics_file.h"
#include "app/autoplay_driver.h"
#include "app/app_options.h"
#include "app/audio_output.h"
#include "app/clip_synth.h"
#include "app/data_folder_lock.h"
#include "app/frame_stats.h"
#include "app/headless_runner.h"
#include "app/input_recorder.h"
#include "app/input_replay.h"
#include "app/mixer.h"
#include "app/platform_window.h"
#include "app/png_writer.h"
#include "app/renderer.h"
#include "app/sdl_haptics.h"
#include "app/temp_folder.h"
#include "engine/log.h"
#include "engine/log_file.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "scenes/physics_bench_scene.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"
#include "scenes/planet_tuning.h"
#include "scenes/runner_scene.h"
#include "scenes/runner_tuning.h"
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
int RunWindowed(eng::World& world, const app::AppOptions& o, app::InputReplay* replay, app::InputRecorder* recorder,
                app::AutoplayDriver* autoplay) {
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
  if (recorder) recorder->NoteScreen(window.width(), window.height());
  const double minFrame = 1.0 / (o.maxFps > 0 ? o.maxFps : window.refreshRate());

  if (autoplay)
    autoplay->shoot = [&](const std::string& path) {
      std::string shotError;
      return app::SaveScreenshot(renderer, window.gl(), world, window.width(), window.height(), path, &shotError);
    };

  app::FrameStats stats;
  bool quitNotified = false;
  // A replay with frame lines plays its own steps; the window's input waits until it ends.
  const bool recordedFrames = replay && replay->hasFrames();
  const auto start = Clock::now();
  auto last = start;
  while (true) {
    const auto frameStart = Clock::now();
    const double now = SecondsBetween(start, frameStart);
    // Input: the window's events, then the recorded ones due by now (or before the next frame).
    app::PlatformWindow::Events events = window.Pump(world, now, !(recordedFrames && !replay->finished()));
    if (recorder)
      for (const auto& e : events.record) recorder->Write(e);
    // A long stall (a dragged window, a breakpoint) counts as one tenth of a second.
    app::ReplayEvent frameLine{now, app::ReplayEventKind::Frame, {}, {},
                               static_cast<float>(std::min(SecondsBetween(last, frameStart), 0.1))};
    last = frameStart;
    if (replay) {
      std::vector<app::ReplayEvent> due;
      if (!recordedFrames)
        due = replay->TakeDue(now);
      else if (!replay->TakeFrame(&due, &frameLine))
        frameLine.time = now;
      for (const auto& e : due) {
        app::ApplyReplayEvent(e, world);
        if (recorder) recorder->Write(e);
        quitNotified = quitNotified || e.kind == app::ReplayEventKind::Quit;
      }
    }
    if (autoplay) {
      for (const auto& e : autoplay->Frame(world, now, frameLine.step))
        if (recorder) recorder->Write(e);
      if (autoplay->finished()) break;
    }
    if (events.quit || quitNotified || (o.seconds >= 0 && now >= o.seconds)) break;

    // Recorded frames come no faster than they were played.
    double paced = 0;
    if (frameLine.time > now) {
      const auto sleepStart = Clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(frameLine.time - now));
      paced = SecondsBetween(sleepStart, Clock::now());
    }
    if (recorder) recorder->Write(frameLine);
    const float dt = frameLine.step;
    world.Frame(dt);
    if (world.quitRequested()) break;
    renderer.Advance(world, dt);
    if (!window.minimized()) {
      renderer.Draw(world, window.width(), window.height());
      window.gl().Swap();
    }
    stats.Add((SecondsBetween(frameStart, Clock::now()) - paced) * 1000.0);

    const double spare = minFrame - SecondsBetween(frameStart, Clock::now());
    if (spare > 0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
  }
  if (!quitNotified) {
    if (recorder) recorder->Write({SecondsBetween(start, Clock::now()), app::ReplayEventKind::Quit, {}, {}, 0});
    world.NotifyQuit();
  }
  int code = 0;
  if (!o.screenshot.empty() && !app::SaveScreenshot(renderer, window.gl(), world, window.width(), window.height(), o.screenshot, &error))
    code = Fail(1, error);
  if (autoplay) {
    autoplay->Print(stdout, SecondsBetween(start, Clock::now()));
    if (autoplay->failed() && code == 0) code = 4;
  }
  if (o.stats) std::printf("%s\n", stats.Line().c_str());
  return code;
}

// The mixer with every clip, fed to the device, or to --audio-out's file. A headless run without
// --audio-out has no sound at all and opens no device; a window without a device plays silent.
app::AudioPump* StartAudio(eng::World& world, const app::AppOptions& o) {
  if (o.headless && o.audioOut.empty()) return nullptr;
  std::unique_ptr<app::AudioSink> sink;
  std::string error;
  if (!o.audioOut.empty()) {
    auto wav = std::make_unique<app::WavSink>();
    if (!wav->Open(o.audioOut, &error)) {
      eng::log::Warning(error + "; the run has no sound");
      return nullptr;
    }
    sink = std::move(wav);
  } else {
    auto device = std::make_unique<app::DeviceSink>();
    if (!device->Open(&error)) {
      eng::log::Info("no sound device (" + error + "); the game plays silent");
      return nullptr;
    }
    sink = std::move(device);
  }
  auto mixer = std::make_unique<app::Mixer>();
  for (auto& [name, samples] : app::SynthesiseClips(app::Mixer::kSampleRate)) mixer->AddClip(name, std::move(samples));
  if (o.mute) mixer->SetMasterVolume(0);
  app::Mixer& m = *mixer;
  world.SetAudio(std::move(mixer));
  return &world.AddSystem<app::AudioPump>(m, std::move(sink));
}

}  // namespace

int main(int argc, char** argv) {
  // Initialise: options, scene tunables, recorded input.
  const app::OptionsResult parsed = app::ParseAppOptions(argc, argv);
  if (!parsed.options) {
    if (parsed.exitCode == 0) std::printf("%s\n", parsed.message.c_str());
    return parsed.exitCode == 0 ? 0 : Fail(parsed.exitCode, parsed.message);
  }
  const app::AppOptions& o = *parsed.options;
  eng::log::SetVerbose(o.verbose);

  game::PlanetTuning tuning;
  game::RunnerTuning runnerTuning;
  game::SceneSettings settings;
  if (o.scene == "runner")
    runnerTuning.Register(settings);
  else
    tuning.Register(settings);
  for (const std::string& assignment : o.sets) {
    std::string error;
    if (!settings.Apply(assignment, &error)) return Fail(2, "--set " + error);
  }
  const std::vector<std::string> problems = settings.Check();
  for (const std::string& problem : problems) Fail(2, "--set: " + problem);
  if (!problems.empty()) return 2;
  if (o.listSettings) {
    std::fputs(settings.List().c_str(), stdout);
    return 0;
  }

  std::unique_ptr<app::InputReplay> replay;
  if (!o.replay.empty()) {
    app::ReplayParseResult events = app::ReadReplayFile(o.replay);
    if (!events.ok()) return Fail(2, events.error);
    replay = std::make_unique<app::InputReplay>(std::move(events.events));
  }
  for (const std::string* out : {&o.screenshot, &o.audioOut}) {
    std::string error;
    if (!out->empty() && !app::CanWriteFile(*out, &error)) return Fail(2, error);
  }
  if (!o.shotsDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.shotsDir, ec);
    if (ec || !std::filesystem::is_directory(o.shotsDir)) return Fail(2, "--shots: cannot make the folder " + o.shotsDir + (ec ? ": " + ec.message() : ""));
  }
  std::unique_ptr<app::InputRecorder> recorder;
  if (!o.record.empty()) {
    recorder = std::make_unique<app::InputRecorder>();
    std::string error;
    if (!recorder->Open(o.record, &error)) return Fail(2, error);
  }

  // A headless run given no data folder plays on a scratch one, never on the player's save.
  app::TempFolder scratch;
  if (o.headless && o.dataDir.empty()) {
    std::string error;
    if (!scratch.Create(&error)) return Fail(1, error);
    std::fprintf(stderr, "rover: no --data-dir: this run saves to a fresh temporary folder, %s, removed at the end\n",
                 scratch.path().c_str());
  }

  // The world and its services, then the scene.
  eng::World world;
  world.random().Seed(o.seed);
  world.effectsRandom().Seed(o.seed);
  world.input().SetScreenSize(o.width, o.height);
  world.input().SetDeveloperKeys(o.dev);
  const std::string dataFolder = scratch.path().empty() ? DataFolder(o) : scratch.path();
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
  app::AudioPump* audio = StartAudio(world, o);
  // Only a windowed game looks for a haptic device; none is there on most desktops.
  if (!o.headless)
    if (auto haptics = std::make_unique<app::SdlHaptics>(); haptics->Open()) world.SetHaptics(std::move(haptics));
  world.SetAnalytics(std::make_unique<app::AnalyticsFile>((std::filesystem::path(dataFolder) / "analytics.jsonl").string(), world.clock()));
  if (o.scene == "planet") {
    game::AddPlanetSystems(world, tuning);
    game::RegisterPlanetScene(world, tuning);
  } else if (o.scene == "runner") {
    game::AddRunnerSystems(world);
    game::RegisterRunnerScene(world, runnerTuning);
  } else {
    game::AddPhysicsBenchSystems(world);
    game::RegisterPhysicsBenchScene(world, o.scene == "physics-bench-20k" ? 20000 : 2000);
  }
  world.LoadSceneNow(0);

  // The autoplay gives up after a generous time per planet: a bot still playing by then is stuck.
  std::unique_ptr<app::AutoplayDriver> autoplay;
  if (o.autoplay) autoplay = std::make_unique<app::AutoplayDriver>(o.levels, o.seconds >= 0 ? -1 : o.autoplayLimit * o.levels, o.shotsDir);

  // The loop, then shut down (the runners end with the application's quit).
  const int code = o.headless ? app::RunHeadless(world, o, replay.get(), recorder.get(), autoplay.get())
                              : RunWindowed(world, o, replay.get(), recorder.get(), autoplay.get());
  if (audio) audio->Close();
  SDL_Quit();
  return code;
}
