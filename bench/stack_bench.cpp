// Cost per frame of a carried brick stack: the holder runs forward every frame, so every brick's
// kinematic body follows it; and the same with a brick added and one taken off every frame, as
// pick-ups and gates do.
#include <benchmark/benchmark.h>

#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "kits/stacking/stack_manager.h"

namespace {

constexpr float kDt = 1.0f / 60;

game::StackManager* CarriedStack(eng::World& world, int bricks) {
  world.AddSystem<eng::PhysicsWorld>(world);
  world.AddSystem<eng::TweenSystem>(world);
  eng::SceneObject* carrier = world.CreateObject("Leader");
  world.BeginBuild();
  auto* stack = carrier->AddComponent<game::StackManager>();
  stack->startingStackSize = bricks;
  stack->brickHolder = world.CreateObject("Bricks", carrier);
  stack->brickTemplate = eng::Template("Brick", [](eng::SceneObject& root) {
    root.SetLocalScale(eng::vec3(0.45f, 0.2f, 0.45f));
    root.AddComponent<eng::BoxCollider>();
    auto* body = root.AddComponent<eng::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
  });
  world.EndBuild();
  world.RunFrames(30, kDt);  // the bricks have grown in
  return stack;
}

void BM_CarriedStackFrame(benchmark::State& state) {
  eng::World world;
  game::StackManager* stack = CarriedStack(world, static_cast<int>(state.range(0)));
  eng::SceneObject* carrier = stack->gameObject();
  for (auto _ : state) {
    carrier->SetPosition(carrier->position() + eng::vec3(0, 0, 8 * kDt));
    world.Frame(kDt);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CarriedStackFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CarriedStackFrameWithChurn(benchmark::State& state) {
  eng::World world;
  game::StackManager* stack = CarriedStack(world, static_cast<int>(state.range(0)));
  eng::SceneObject* carrier = stack->gameObject();
  for (auto _ : state) {
    carrier->SetPosition(carrier->position() + eng::vec3(0, 0, 8 * kDt));
    stack->Add(1);
    stack->Reduce(1);
    world.Frame(kDt);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CarriedStackFrameWithChurn)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
