// One game frame of the planet scene (no drawing): on the start screen, and while the rover
// drills straight into the mine with items flying to its piles. Each iteration is one frame of
// 1/60 s; the drive restarts from a fresh scene every few seconds of game time, so the cost
// stays that of drilling and not of standing at the planet's rim.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/prefs.h"
#include "engine/world.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"

namespace {

constexpr float kDt = 1 / 60.0f;

struct Planet {
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  Planet() {
    world.SetPrefs(&store);
    world.random().Seed(1);
    world.input().SetScreenSize(540, 960);
    game::AddPlanetSystems(world, tuning);
    game::RegisterPlanetScene(world, tuning);
    world.LoadSceneNow(0);
    world.Frame(kDt);
  }
  void TapToStart() {
    world.input().PointerDown({270, 480});
    world.Frame(kDt);
    world.input().PointerUp({270, 480});
    world.Frame(kDt);
  }
  void HoldDragUp() {
    world.input().PointerDown({270, 240});
    world.Frame(kDt);
    world.input().PointerMove({270, 400});
  }
};

void BM_PlanetFrameOnTheStartScreen(benchmark::State& state) {
  Planet p;
  for (auto _ : state) p.world.Frame(kDt);
}
BENCHMARK(BM_PlanetFrameOnTheStartScreen)->Unit(benchmark::kMicrosecond);

void BM_PlanetFrameWhileDrilling(benchmark::State& state) {
  auto p = std::make_unique<Planet>();
  int frames = 0;
  auto restart = [&] {
    p = std::make_unique<Planet>();
    p->TapToStart();
    p->HoldDragUp();
    p->world.RunFrames(90, kDt);  // reach the first blocks
    frames = 0;
  };
  restart();
  for (auto _ : state) {
    p->world.Frame(kDt);
    if (++frames == 240) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PlanetFrameWhileDrilling)->Unit(benchmark::kMicrosecond);

}  // namespace
