// One game frame of the planet scene (no drawing): on the start screen, while the rover drills
// straight into the mine with items flying to its piles, and while both generators produce with
// the rover handing coal over in a drop zone. Each iteration is one frame of 1/60 s; the scene
// restarts from a fresh load every few seconds of game time, so the cost stays that of the
// activity measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "buildings/building_manager.h"
#include "engine/world.h"
#include "resources/inventory.h"
#include "scenes/planet_world.h"

namespace {

constexpr float kDt = 1 / 60.0f;

struct Planet : planettest::PlanetWorld {
  // `saved` rows are in the store before the scene loads.
  explicit Planet(const game::PlanetTuning& t = {}, const std::vector<std::pair<const char*, int>>& saved = {}) {
    tuning = t;
    step = kDt;
    for (const auto& [key, value] : saved) store.SetInt(key, value);
    LoadPlanet();
    world.Frame(kDt);
  }
  void TapToStart() { Tap(eng::vec2{270, 480}); }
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

void BM_PlanetFrameWithBothGeneratorsProducing(benchmark::State& state) {
  // After the tutorial both generators stand; the module generator holds enough for four modules; the rover brings 40 coal and stands in
  // the battery generator's coal zone, which takes one every 0.1 s while its pile has room.
  const std::vector<std::pair<const char*, int>> saved = {
      {"TutorialStage", 7}, {"Coal", 40}, {"ModuleGenerator Battery", 20}, {"ModuleGenerator Iron", 40},
      {"BatteryGenerator Coal", 4}};
  std::unique_ptr<Planet> p;
  int frames = 0;
  auto restart = [&] {
    p = std::make_unique<Planet>(game::PlanetTuning{}, saved);
    p->TapToStart();
    eng::SceneObject* zone = game::BuildingManager::instance->GetFinishedBuilding(1)->FindChild("Coal Input Zone");
    eng::SceneObject* rover = p->world.FindWithTag("Player");
    rover->SetPosition({zone->position().x, rover->position().y, zone->position().z});
    p->world.RunFrames(30, kDt);  // the loaded items settle on the piles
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
BENCHMARK(BM_PlanetFrameWithBothGeneratorsProducing)->Unit(benchmark::kMicrosecond);

// Standing (0) or circling (1), with the coal and iron piles grown to 100 items each and filled.
void BM_PlanetFrameWithFullPiles(benchmark::State& state) {
  game::PlanetTuning tuning;
  tuning.rover.coalPile.grid = {5, 5, 4};
  tuning.rover.ironPile.grid = {5, 5, 4};
  Planet p(tuning, {});
  p.TapToStart();
  for (game::ResourceType type : {game::ResourceType::Coal, game::ResourceType::Iron}) {
    game::Stock* pile = game::Inventory::instance->GetStock(type);
    pile->Populate(pile->Capacity());
  }
  p.world.RunFrames(120, kDt);  // the items settle on their slots
  const bool driving = state.range(0) == 1;
  const eng::vec2 centre{270, 600};
  float angle = 0;
  if (driving) {
    p.world.input().PointerDown(centre);
    p.world.Frame(kDt);
  }
  int piled = 0;
  for (game::ResourceType type : {game::ResourceType::Coal, game::ResourceType::Iron})
    piled += game::Inventory::instance->GetStock(type)->GetCount();
  for (auto _ : state) {
    if (driving) {
      // The drag turns at a quarter turn a second: the rover drives a circle of about 4 m.
      angle += 1.5f * kDt;
      p.world.input().PointerMove(centre + 120.0f * eng::vec2(std::cos(angle), std::sin(angle)));
    }
    p.world.Frame(kDt);
  }
  state.counters["piled"] = piled;
}
BENCHMARK(BM_PlanetFrameWithFullPiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
