// The autoplay's own share of a frame, without the world frame: the view of the planet filled
// from the scene and the bot's answer to it. The bot first plays for 8 s of game time, on a
// planet from an empty store (0: it drills into the mine for the tutorial's first stage) or on
// one past the tutorial (1: every building stands, the shops' spots and the rocket on its pad);
// then each iteration looks at the same scene again.
#include <benchmark/benchmark.h>

#include "app/autoplay_driver.h"
#include "autoplay/autoplay_bot.h"
#include "autoplay/player_view.h"
#include "engine/world.h"
#include "scenes/planet_player_view.h"
#include "scenes/planet_world.h"

namespace {

constexpr float kDt = 1 / 60.0f;

void BM_AutoplayViewAndBot(benchmark::State& state) {
  planettest::PlanetWorld planet;
  if (state.range(0) == 1) planet.store.SetInt("TutorialStage", 7);
  planet.LoadPlanet();
  eng::World& world = planet.world;
  app::AutoplayDriver driver(1, -1, "");
  for (int i = 0; i < static_cast<int>(8 / kDt); ++i) {
    driver.Frame(world, i * kDt, i > 0 ? kDt : 0);
    world.Frame(kDt);
  }
  game::PlanetPlayerView seen;
  autoplay::PlayerView view;
  autoplay::AutoplayBot bot;
  for (auto _ : state) {
    seen.Fill(world, &view);
    benchmark::DoNotOptimize(bot.Frame(view, kDt).size());
  }
  state.counters["places"] = static_cast<double>(view.placeCount());
}
BENCHMARK(BM_AutoplayViewAndBot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
