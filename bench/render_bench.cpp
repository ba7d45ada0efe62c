// Drawing cost on the machine's GL (Mesa's software rasteriser here): N boxes in view at
// 540x960, culled and instanced, plus the planet scene as the game shows it. One iteration is
// one frame drawn and finished (glFinish), without the buffer swap.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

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

void Frame(benchmark::State& state, eng::World& world) {
  Gl& gl = SharedGl();
  if (!gl.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  world.input().SetScreenSize(540, 960);
  for (auto _ : state) {
    gl.renderer.Draw(world, 540, 960);
    glFinish();
  }
  state.counters["drawn"] = gl.renderer.lastStats().drawn;
  state.counters["culled"] = gl.renderer.lastStats().culled;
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

}  // namespace
