// A long session: the planet scene played by the committed replay docs/replays/circling-600s.replay
// (tap to start, drive into the mine, then 594 s of the rover circling: drilling its way round in
// the holder, later on the open ground), 600 s of frames of 1/60 s, headless, on an in-memory
// store. Reports the whole run's speed against real time and the wall time of each 30 s of game
// time at the start and at the end, with the bodies in the physics world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/input_replay.h"
#include "engine/physics_world.h"
#include "engine/world.h"
#include "scenes/planet_world.h"

namespace {

constexpr int kFps = 60;
constexpr int kSeconds = 600;
constexpr int kSegmentSeconds = 30;

void BM_LongSessionCircling(benchmark::State& state) {
  const auto path = std::filesystem::path(ROVER_SOURCE_DIR) / "docs" / "replays" / "circling-600s.replay";
  app::ReplayParseResult parsed = app::ReadReplayFile(path.string());
  if (!parsed.ok()) {
    state.SkipWithError(("cannot read " + path.string() + ": " + parsed.error).c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    state.PauseTiming();
    planettest::PlanetWorld planet;
    planet.LoadPlanet();
    eng::World& world = planet.world;
    app::InputReplay replay(parsed.events);
    const eng::PhysicsWorld& physics = *world.GetSystem<eng::PhysicsWorld>();
    std::vector<double> segments;
    std::vector<std::size_t> bodies;
    state.ResumeTiming();

    const double dt = 1.0 / kFps;
    auto segmentStart = Clock::now();
    for (long long frame = 0; frame < static_cast<long long>(kSeconds) * kFps; ++frame) {
      for (const app::ReplayEvent& e : replay.TakeDue(static_cast<double>(frame) * dt)) app::ApplyReplayEvent(e, world);
      world.Frame(static_cast<float>(dt));
      if ((frame + 1) % (kSegmentSeconds * kFps) == 0) {
        const auto now = Clock::now();
        segments.push_back(std::chrono::duration<double, std::milli>(now - segmentStart).count());
        bodies.push_back(physics.bodyCount());
        segmentStart = now;
      }
    }

    state.PauseTiming();
    double total = 0;
    for (double s : segments) total += s;
    state.counters["x_real_time"] = kSeconds * 1000.0 / total;
    state.counters["first_30s_ms"] = segments.front();
    state.counters["last_30s_ms"] = segments.back();
    state.counters["max_30s_ms"] = *std::max_element(segments.begin(), segments.end());
    state.counters["last_over_first"] = segments.back() / segments.front();
    state.counters["bodies_at_30s"] = static_cast<double>(bodies.front());
    state.counters["bodies_at_end"] = static_cast<double>(bodies.back());
    state.counters["bodies_max"] = static_cast<double>(*std::max_element(bodies.begin(), bodies.end()));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LongSessionCircling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
