// The game's executable: reads the command line, builds the world and the planet scene, then
// runs the frame loop (input -> world frame -> picture) in a window or headless; in the browser,
// the page's URL parameters are the command line and its animation frames run the loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/analytics_file.h"
#include "app/autoplay_driver.h"
#include "app/app_options.h"
#include "app/audio_output.h"
#include "app/browser_page.h"
#include "app/clip_synth.h"
#include "app/data_folder_lock.h"
#include "app/frame_loop.h"
#include "app/frame_stats.h"
#include "app/headless_runner.h"
#include "app/input_recorder.h"
#include "app/input_replay.h"
#include "app/mixer.h"
#include "app/png_writer.h"
#include "app/saved_rows.h"
#include "app/sdl_haptics.h"
#include "app/temp_folder.h"
#include "app/url_options.h"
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

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "rover: %s\n", message.c_str());
  return code;
}

#ifndef __EMSCRIPTEN__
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
  app::FrameLoop loop(world, o, replay, recorder, autoplay);
  std::string error;
  if (!loop.Open(&error)) return Fail(1, error);
  while (loop.Frame()) {
    const double spare = loop.Spare();
    if (spare > 0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
  }
  const int code = loop.Finish();
  if (o.printRows && world.prefs())
    for (const std::string& line : app::SavedRowLines(*world.prefs())) std::printf("%s\n", line.c_str());
  return code;
}
#endif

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

// Everything one run plays with, made in this order and ended in the reverse one.
struct Run {
  explicit Run(app::AppOptions options) : o(std::move(options)) {}
  const app::AppOptions o;
  game::PlanetTuning tuning;
  game::RunnerTuning runnerTuning;
  game::SceneSettings settings;
  std::unique_ptr<app::InputReplay> replay;
  std::unique_ptr<app::InputRecorder> recorder;
  app::TempFolder scratch;
  eng::World world;
  app::DataFolderLock lock;
  std::unique_ptr<eng::PrefStore> prefs;
  app::AudioPump* audio = nullptr;
  std::unique_ptr<app::AutoplayDriver> autoplay;
};

// Scene tunables, recorded input and the files the run writes. An exit code when the run ends
// here (a bad option, or --list-settings); nothing when it goes on.
std::optional<int> Prepare(Run& run) {
  const app::AppOptions& o = run.o;
  if (o.scene == "runner")
    run.runnerTuning.Register(run.settings);
  else
    run.tuning.Register(run.settings);
  for (const std::string& assignment : o.sets) {
    std::string error;
    if (!run.settings.Apply(assignment, &error)) return Fail(2, "--set " + error);
  }
  const std::vector<std::string> problems = run.settings.Check();
  for (const std::string& problem : problems) Fail(2, "--set: " + problem);
  if (!problems.empty()) return 2;
  if (o.listSettings) {
    std::fputs(run.settings.List().c_str(), stdout);
    return 0;
  }

  if (!o.replay.empty()) {
    app::ReplayParseResult events = app::ReadReplayFile(o.replay);
    if (!events.ok()) return Fail(2, events.error);
    run.replay = std::make_unique<app::InputReplay>(std::move(events.events));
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
  if (!o.record.empty()) {
    run.recorder = std::make_unique<app::InputRecorder>();
    std::string error;
    if (!run.recorder->Open(o.record, &error)) return Fail(2, error);
  }
  return std::nullopt;
}

// The world and its services on the data folder, then the scene. An exit code when the game
// cannot start.
std::optional<int> StartWorld(Run& run, const std::string& dataFolder) {
  const app::AppOptions& o = run.o;
  eng::World& world = run.world;
  world.random().Seed(o.seed);
  world.effectsRandom().Seed(o.seed);
  world.input().SetScreenSize(o.width, o.height);
  world.input().SetDeveloperKeys(o.dev);
  // One game per data folder: a second copy would mix two games in one save.
  std::string lockError, logError;
  if (run.lock.Take(dataFolder, &lockError) == app::DataFolderLock::Result::Busy)
    return Fail(1, "another game is running on " + dataFolder);
  const std::string logPath = (std::filesystem::path(dataFolder) / "rover.log").string();
  auto logFile = std::make_unique<eng::LogFile>();
  if (logFile->Open(logPath, eng::LogFile::kDefaultCapBytes, &logError)) eng::log::SetFile(std::move(logFile));
  run.prefs = eng::OpenPrefStore((std::filesystem::path(dataFolder) / "prefs.sqlite").string());
  // Where saving is off the store has said why already; otherwise these matter to the player.
  const bool saving = run.prefs->notStoredReason().empty();
  auto tell = [saving](const std::string& text) { saving ? eng::log::Warning(text) : eng::log::Info(text); };
  if (!run.lock.held()) tell(lockError + "; another copy of the game on this folder could mix its save with this one's");
  if (!logError.empty()) tell("cannot write the log file " + logPath + ": " + logError);
  world.SetPrefs(run.prefs.get());
  run.audio = StartAudio(world, o);
  // Only a windowed game looks for a haptic device; none is there on most desktops.
  if (!o.headless)
    if (auto haptics = std::make_unique<app::SdlHaptics>(); haptics->Open()) world.SetHaptics(std::move(haptics));
  world.SetAnalytics(std::make_unique<app::AnalyticsFile>((std::filesystem::path(dataFolder) / "analytics.jsonl").string(), world.clock()));
  if (o.scene == "planet") {
    game::AddPlanetSystems(world, run.tuning);
    game::RegisterPlanetScene(world, run.tuning);
  } else if (o.scene == "runner") {
    game::AddRunnerSystems(world);
    game::RegisterRunnerScene(world, run.runnerTuning);
  } else {
    game::AddPhysicsBenchSystems(world);
    game::RegisterPhysicsBenchScene(world, o.scene == "physics-bench-20k" ? 20000 : 2000);
  }
  world.LoadSceneNow(0);

  // The autoplay gives up after a generous time per planet: a bot still playing by then is stuck.
  if (o.autoplay) run.autoplay = std::make_unique<app::AutoplayDriver>(o.levels, o.seconds >= 0 ? -1 : o.autoplayLimit * o.levels, o.shotsDir);
  return std::nullopt;
}

#ifdef __EMSCRIPTEN__
// In the browser the page's animation frames drive the loop, from the moment the saved game has
// been read from the browser's storage; main returns long before.
struct BrowserGame {
  std::unique_ptr<Run> run;
  std::unique_ptr<app::FrameLoop> loop;
  int savesSynced = 0;
  bool hidden = false;
  bool finished = false;  // the loop has stopped; its window stays, showing the last frame
  // The time from one animation frame to the next: the browser's drawing of the picture included,
  // which the frame's own time (--stats) leaves out.
  app::FrameStats intervals;
  double lastFrameAt = -1;  // milliseconds
};
BrowserGame* browserGame = nullptr;

void FinishInBrowser(BrowserGame& game) {
  emscripten_cancel_main_loop();
  Run& run = *game.run;
  game.loop->Finish();
  if (run.audio) run.audio->Close();
  std::printf("%s\n", app::RunSummary(run.world, game.loop->frames(), game.loop->wallSeconds()).c_str());
  for (const std::string& line : app::SavedRowLines(*run.prefs)) std::printf("%s\n", line.c_str());
  if (run.o.stats) {
    const std::string line = game.intervals.Line();
    std::printf("frame_interval_ms%s\n", line.substr(line.find(' ')).c_str());
  }
  std::fflush(stdout);
  app::SyncBrowserSave(true);
  game.finished = true;
}

void BrowserFrame(void* arg) {
  BrowserGame& game = *static_cast<BrowserGame*>(arg);
  const double now = emscripten_get_now();
  if (game.lastFrameAt >= 0) game.intervals.Add(now - game.lastFrameAt);
  game.lastFrameAt = now;
  if (!game.loop->Frame()) {
    FinishInBrowser(game);
    return;
  }
  // Every stored save goes on to the browser's storage.
  const int stored = game.run->prefs->saveCounts().stored;
  if (stored != game.savesSynced) {
    game.savesSynced = stored;
    app::SyncBrowserSave(false);
  }
}

// The page hidden (another tab, the phone's home screen, leaving) is the game paused and out of
// focus, at once: no animation frame may come until the page shows again.
void OnPageVisible(bool visible) {
  BrowserGame* game = browserGame;
  if (!game || !game->loop || game->finished || game->hidden == !visible) return;
  game->hidden = !visible;
  game->lastFrameAt = -1;  // no animation frames come while hidden
  eng::World& world = game->run->world;
  eng::log::Info(visible ? "the page shows again: the game goes on" : "the page is hidden: the game pauses and saves");
  if (!visible) {
    world.NotifyPause(true);
    world.NotifyFocus(false);
    game->savesSynced = game->run->prefs->saveCounts().stored;
    app::SyncBrowserSave(false);
  } else {
    world.NotifyPause(false);
    world.NotifyFocus(true);
  }
}

void StartInBrowser(bool saveLoaded) {
  BrowserGame& game = *browserGame;
  Run& run = *game.run;
  if (!saveLoaded) app::ShowPageMessage("The saved game could not be read from this browser's storage; the progress of this visit is not kept.");
  if (auto code = StartWorld(run, app::kBrowserSaveFolder)) {
    app::ShowPageMessage("The game could not start; the console says why.");
    return;
  }
  game.loop = std::make_unique<app::FrameLoop>(run.world, run.o, run.replay.get(), run.recorder.get(), run.autoplay.get());
  std::string error;
  if (!game.loop->Open(&error)) {
    app::ShowPageMessage(error);
    game.loop.reset();
    return;
  }
  game.savesSynced = run.prefs->saveCounts().stored;
  app::WatchPageVisibility(OnPageVisible);
  emscripten_set_main_loop_arg(BrowserFrame, &game, 0, false);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // The page's URL parameters are the command line.
  const app::UrlArguments url = app::ArgumentsFromQuery(app::PageQuery());
  for (const std::string& ignored : url.ignored) std::fprintf(stderr, "rover: the URL parameter %s is ignored\n", ignored.c_str());
  std::vector<const char*> args{"rover"};
  for (const std::string& a : url.args) args.push_back(a.c_str());
  const app::OptionsResult parsed = app::ParseAppOptions(static_cast<int>(args.size()), args.data());
  (void)argc;
  (void)argv;
#else
  const app::OptionsResult parsed = app::ParseAppOptions(argc, argv);
#endif
  if (!parsed.options) {
    if (parsed.exitCode == 0) std::printf("%s\n", parsed.message.c_str());
#ifdef __EMSCRIPTEN__
    if (parsed.exitCode != 0) app::ShowPageMessage(parsed.message);
    return parsed.exitCode;
#else
    return parsed.exitCode == 0 ? 0 : Fail(parsed.exitCode, parsed.message);
#endif
  }
  auto run = std::make_unique<Run>(*parsed.options);
  const app::AppOptions& o = run->o;
  eng::log::SetVerbose(o.verbose);
  if (auto code = Prepare(*run)) return *code;

#ifdef __EMSCRIPTEN__
  browserGame = new BrowserGame;
  browserGame->run = std::move(run);
  app::OpenBrowserSave(StartInBrowser);
  return 0;
#else
  // A headless run given no data folder plays on a scratch one, never on the player's save.
  if (o.headless && o.dataDir.empty()) {
    std::string error;
    if (!run->scratch.Create(&error)) return Fail(1, error);
    std::fprintf(stderr, "rover: no --data-dir: this run saves to a fresh temporary folder, %s, removed at the end\n",
                 run->scratch.path().c_str());
  }
  const std::string dataFolder = run->scratch.path().empty() ? DataFolder(o) : run->scratch.path();
  if (auto code = StartWorld(*run, dataFolder)) return *code;

  // The loop, then shut down (the runners end with the application's quit).
  eng::World& world = run->world;
  const int code = o.headless ? app::RunHeadless(world, o, run->replay.get(), run->recorder.get(), run->autoplay.get())
                              : RunWindowed(world, o, run->replay.get(), run->recorder.get(), run->autoplay.get());
  if (run->audio) run->audio->Close();
  run.reset();
  SDL_Quit();
  return code;
#endif
}
