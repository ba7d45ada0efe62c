// Drawing cost on the machine's GL (Mesa's software rasteriser here): N boxes in view at
// 540x960, culled and instanced, plus the planet scene as the game shows it, on the start screen
// and driving into the mine. One iteration is one frame drawn and finished (glFinish), without
// the buffer swap. Pin it to cores with taskset and LP_NUM_THREADS to see a small device.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include <epoxy/gl.h>

#include "app/input_replay.h"
#include "app/platform_window.h"
#include "app/renderer.h"
#include "engine/camera.h"
#include "engine/render_data.h"
#include "engine/ui_system.h"
#include "engine/world.h"
#include "engine/prefs.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"

namespace {

struct Gl {
  app::PlatformWindow window;
  app::Renderer renderer;
  bool ok = false;
  Gl() {
    app::WindowConfig config;
    config.offscreen = true;
    std::string error;
    ok = window.Open(config, &error) && renderer.Init("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &error);
    if (!ok) fprintf(stderr, "%s\n", error.c_str());
  }
};

Gl& SharedGl() {
  static Gl gl;
  return gl;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Frame(benchmark::State& state, eng::World& world) {
  Gl& gl = SharedGl();
  if (!gl.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  world.input().SetScreenSize(540, 960);
  // The calls return once the rasteriser has the frame; glFinish waits for its pixels. The
  // process's processor time (every rasteriser thread's too) varies less with the machine's
  // other load than the wall time does.
  using Clock = std::chrono::steady_clock;
  double submitMs = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    const auto start = Clock::now();
    gl.renderer.Draw(world, 540, 960);
    submitMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    glFinish();
  }
  const double cpuMs = ProcessCpuMs() - cpuStart;
  state.counters["drawn"] = gl.renderer.lastStats().drawn;
  state.counters["culled"] = gl.renderer.lastStats().culled;
  state.counters["batches"] = gl.renderer.lastStats().batches;
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["submit_ms"] = submitMs / frames;
  state.counters["cpu_ms"] = cpuMs / frames;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawBoxes(benchmark::State& state) {
  eng::World world;
  world.AddSystem<eng::UISystem>(world);
  auto material = std::make_shared<eng::Material>("box", eng::vec4(0.7f, 0.6f, 0.5f, 1));
  const int n = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(n)));
  for (int i = 0; i < n; ++i) {
    auto* o = world.CreateObject("box");
    o->SetLocalPosition({(i % side - side / 2) * 0.6f, 0.5f, (i / side) * 0.6f});
    o->AddComponent<eng::MeshRenderer>()->material = material;
  }
  auto* cam = world.CreateObject("camera");
  cam->tag = "MainCamera";
  cam->SetPosition({0, 0.6f * side * 0.9f, -side * 0.3f});
  cam->LookAt({0, 0, side * 0.3f});
  cam->AddComponent<eng::Camera>()->fieldOfView = 60;
  cam->AddComponent<eng::SkyGradient>();
  Frame(state, world);
}
BENCHMARK(BM_DrawBoxes)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawPlanetScene(benchmark::State& state) {
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  world.SetPrefs(&store);
  game::AddPlanetSystems(world, tuning);
  world.input().SetScreenSize(540, 960);
  game::RegisterPlanetScene(world, tuning);
  world.LoadSceneNow(0);
  world.Frame(1 / 60.0f);
  Frame(state, world);
}
BENCHMARK(BM_DrawPlanetScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame of docs/replays/drive-into-mine.replay after 12 s of game time: the rover drilling
// in the first holder with the joystick held, as the game is most often seen.
void BM_DrawDriveIntoMine(benchmark::State& state) {
  const auto path = std::filesystem::path(ROVER_SOURCE_DIR) / "docs" / "replays" / "drive-into-mine.replay";
  app::ReplayParseResult parsed = app::ReadReplayFile(path.string());
  if (!parsed.ok()) {
    state.SkipWithError(("cannot read " + path.string() + ": " + parsed.error).c_str());
    return;
  }
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  world.SetPrefs(&store);
  world.random().Seed(1);
  world.input().SetScreenSize(540, 960);
  game::AddPlanetSystems(world, tuning);
  game::RegisterPlanetScene(world, tuning);
  world.LoadSceneNow(0);
  app::InputReplay replay(parsed.events);
  constexpr int kFps = 60;
  Gl& gl = SharedGl();
  for (int frame = 0; frame < 12 * kFps; ++frame) {
    for (const app::ReplayEvent& e : replay.TakeDue(static_cast<double>(frame) / kFps)) app::ApplyReplayEvent(e, world);
    world.Frame(1.0f / kFps);
    if (gl.ok) gl.renderer.Advance(world, 1.0f / kFps);  // the drill's dust
  }
  Frame(state, world);
}
BENCHMARK(BM_DrawDriveIntoMine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
