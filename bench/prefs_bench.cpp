// Cost of the preference store on disk: one save of many keys as a transaction, the planet's own
// save, a single write outside a transaction (money, settings), and opening a file that holds a
// game's worth of keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/progress_manager.h"
#include "mining/mine_data.h"
#include "mining/mine_generator.h"
#include "resources/inventory.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"

namespace {

struct TempFile {
  std::string dir, path;
  TempFile() {
    char pattern[] = "/tmp/prefs_bench_XXXXXX";
    dir = mkdtemp(pattern);
    path = dir + "/prefs.sqlite";
  }
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// A save as the game makes it: counters, and a layout text of about 2 KB per mine holder.
void WriteSave(eng::PrefStore& s, int keys, int round) {
  const std::string layout(2000, 'L');
  s.Transaction([&] {
    for (int i = 0; i < keys; ++i) {
      if (i % 10 == 0)
        s.SetString("MineHolder" + std::to_string(i), layout);
      else
        s.SetInt("Key" + std::to_string(i), round + i);
    }
  });
}

void BM_SaveTransaction(benchmark::State& state) {
  TempFile file;
  auto store = eng::OpenPrefStore(file.path);
  int round = 0;
  for (auto _ : state) WriteSave(*store, static_cast<int>(state.range(0)), ++round);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveTransaction)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// The save the planet scene makes every 10 seconds and on leaving, into a file: its counters and
// the layouts of both mine holders (about 35 KB). Between saves a part of each holder is mined or
// put back and the coal count changes, as in play; a save of unchanged values writes no page.
void BM_PlanetSave(benchmark::State& state) {
  TempFile file;
  auto store = eng::OpenPrefStore(file.path);
  game::PlanetTuning tuning;
  eng::World world;
  world.SetPrefs(store.get());
  world.random().Seed(1);
  world.input().SetScreenSize(540, 960);
  game::AddPlanetSystems(world, tuning);
  game::RegisterPlanetScene(world, tuning);
  world.LoadSceneNow(0);
  world.Frame(1 / 60.0f);
  game::ProgressManager* progress = game::ProgressManager::instance;
  game::Inventory* inventory = game::Inventory::instance;
  game::MineData* mine = game::MineData::instance;
  if (!progress || !progress->loaded() || !inventory || !mine || !mine->mineGenerator) {
    state.SkipWithError("the planet scene has no loaded progress, inventory or mine");
    return;
  }
  eng::log::SetQuiet(true);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    inventory->coalAmount = ++round;
    for (const auto& holder : mine->mineGenerator->holders) {
      eng::SceneObject* part = holder->children().front()->children().front().get();
      part->SetActive(!part->activeSelf());
    }
    state.ResumeTiming();
    if (!progress->Save()) state.SkipWithError("the save was not stored");
  }
  eng::log::SetQuiet(false);
}
BENCHMARK(BM_PlanetSave)->Unit(benchmark::kMillisecond);

void BM_SingleWrite(benchmark::State& state) {
  TempFile file;
  auto store = eng::OpenPrefStore(file.path);
  int money = 0;
  for (auto _ : state) store->SetInt("Money", ++money);
}
BENCHMARK(BM_SingleWrite)->Unit(benchmark::kMicrosecond);

void BM_OpenAndLoad(benchmark::State& state) {
  TempFile file;
  {
    auto store = eng::OpenPrefStore(file.path);
    WriteSave(*store, static_cast<int>(state.range(0)), 1);
  }
  for (auto _ : state) benchmark::DoNotOptimize(eng::OpenPrefStore(file.path)->values().size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenAndLoad)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
