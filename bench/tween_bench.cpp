// Cost per frame of running tweens: endless yoyo moves of scene objects, and sequences of two
// steps, as many as a busy interface and a mine of shrinking pieces would have at once.
#include <benchmark/benchmark.h>

#include "engine/tween_system.h"
#include "engine/world.h"

namespace {

void BM_MoveTweensPerFrame(benchmark::State& state) {
  eng::World world;
  auto& tweens = world.AddSystem<eng::TweenSystem>(world);
  eng::SceneObject* root = world.CreateObject("root");
  for (int i = 0; i < state.range(0); ++i)
    tweens.Move(world.CreateObject("item", root), eng::vec3(i, 1, 0), 0.5f).SetLoops(-1, eng::LoopType::Yoyo);
  world.Frame(1.0f / 60);
  for (auto _ : state) world.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveTweensPerFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SequencesPerFrame(benchmark::State& state) {
  eng::World world;
  auto& tweens = world.AddSystem<eng::TweenSystem>(world);
  eng::SceneObject* root = world.CreateObject("root");
  for (int i = 0; i < state.range(0); ++i) {
    eng::SceneObject* o = world.CreateObject("door", root);
    tweens.NewSequence()
        .Append(tweens.Scale(o, 2, 0.5f))
        .AppendInterval(0.2f)
        .Append(tweens.Scale(o, 1, 0.5f))
        .SetLoops(-1);
  }
  world.Frame(1.0f / 60);
  for (auto _ : state) world.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequencesPerFrame)->Arg(100)->Arg(1000);

}  // namespace
