// Cost of one engine frame with many idle components, and of the per-frame dispatch.
#include <benchmark/benchmark.h>

#include "engine/world.h"

namespace {

// Has lifecycle hooks but no per-frame hook: must cost nothing per frame.
struct Idle : eng::Component {
  int starts = 0;
  void Start() override { ++starts; }
};

// Counterpart of Idle: it overrides the per-frame hook, and the increment is about the least work
// an update can do, so dispatch dominates.
struct Ticking : eng::Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  eng::World world;
  eng::SceneObject* root = world.CreateObject("root");
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("idle", root)->AddComponent<Idle>();
  // Runs before timing starts, so one-time work for the new objects stays out of the measured
  // frames.
  world.Frame(1.0f / 60);
  for (auto _ : state) world.Frame(1.0f / 60);
  state.counters["components"] = static_cast<double>(state.range(0));
}
// The 0 case holds just the root and is the baseline to subtract from the others.
BENCHMARK(BM_FrameWithIdleComponents)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_UpdateDispatch(benchmark::State& state) {
  eng::World world;
  eng::SceneObject* root = world.CreateObject("root");
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("tick", root)->AddComponent<Ticking>();
  world.Frame(1.0f / 60);
  for (auto _ : state) world.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Inverting N * iterations / time gives seconds per component: 1000 components in a 5 us frame
  // yield 5e-9, shown as 5n.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
