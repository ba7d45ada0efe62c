// Cost per frame of the runner level's game logic (everything but the picture): the crowd of 200
// followers in formation following its leader along the track, with a stack of 100 bricks on the
// leader's back, gates, obstacles, doors, the rivals and the race bar all running. The goal is
// under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include "engine/prefs.h"
#include "engine/world.h"
#include "core/game_manager.h"
#include "kits/runner/formation_manager.h"
#include "kits/stacking/stack_manager.h"
#include "scenes/runner_scene.h"
#include "scenes/runner_tuning.h"

namespace {

constexpr float kDt = 1.0f / 60;

void BM_RunnerFrame(benchmark::State& state) {
  game::RunnerTuning tuning;
  tuning.crowd.pool = 200;
  tuning.crowd.start = 200;
  tuning.track.rows = 100;
  tuning.crowd.speed = 0.5f;  // the first gate is 60 units away: the crowd stays whole while it is timed
  eng::MemoryPrefStore store;
  eng::World world;
  world.SetPrefs(&store);
  game::AddRunnerSystems(world);
  game::RegisterRunnerScene(world, tuning);
  world.LoadSceneNow(0);
  world.RunFrames(2, kDt);
  game::GameManager::instance->StartGame();
  auto* leader = world.FindWithTag("Player");
  leader->GetComponent<game::StackManager>()->Set(100);
  world.RunFrames(30, kDt);
  auto* formation = leader->GetComponent<game::FormationManager>();
  formation->SetCount(200);
  world.RunFrames(30, kDt);
  for (auto _ : state) world.Frame(kDt);
  state.counters["followers"] = formation->GetCount();
  state.counters["bricks"] = leader->GetComponent<game::StackManager>()->BrickCount();
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
