// One physics step of a mine-like scene, measured through the engine (World::Frame at 0.02 s,
// one physics step per frame, contact events dispatched to counting components):
//   a ground slab; N static 1 m cubes on a 4 m grid, all sharing one shape; one dynamic 1 m
//   cube driven at 8 m/s, 20 degrees off the grid axes, turning back at the grid's edges and
//   running into cubes on its way; 50 dynamic 0.5 m cubes dropped from 4 to 20 m near the
//   centre. 10 warm-up steps, then the average of 500.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/collider.h"
#include "engine/collision.h"
#include "engine/physics_world.h"
#include "engine/random.h"
#include "engine/rigidbody.h"
#include "engine/world.h"

namespace {

using namespace eng;

struct Tally {
  long long enters = 0;
  long long stays = 0;
  long long exits = 0;
};

struct ContactCounter : Component {
  Tally* tally = nullptr;
  void OnCollisionEnter(const Collision&) override { ++tally->enters; }
  void OnCollisionStay(const Collision&) override { ++tally->stays; }
  void OnCollisionExit(const Collision&) override { ++tally->exits; }
  void OnTriggerEnter(Collider*) override { ++tally->enters; }
  void OnTriggerStay(Collider*) override { ++tally->stays; }
  void OnTriggerExit(Collider*) override { ++tally->exits; }
};

// Keeps the cube at 8 m/s on its heading, turning back when it leaves the grid.
struct GridDriver : Component {
  float halfExtent = 0;
  vec3 heading{0};
  void FixedUpdate() override {
    Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
    const vec3 p = gameObject()->position();
    if ((p.x > halfExtent && heading.x > 0) || (p.x < -halfExtent && heading.x < 0)) heading.x = -heading.x;
    if ((p.z > halfExtent && heading.z > 0) || (p.z < -halfExtent && heading.z < 0)) heading.z = -heading.z;
    rb->SetVelocity(vec3(heading.x * 8, rb->velocity().y, heading.z * 8));
    rb->SetAngularVelocity(vec3(0));
  }
};

struct Scene {
  World world;
  PhysicsWorld* physics = nullptr;
  Tally tally;
  std::vector<Rigidbody*> boxes;
};

std::unique_ptr<Scene> Build(int cubes) {
  auto s = std::make_unique<Scene>();
  World& w = s->world;
  s->physics = &w.AddSystem<PhysicsWorld>(w);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cubes))));
  const float half = (side - 1) * 4.0f * 0.5f;

  SceneObject* ground = w.CreateObject("ground");
  ground->SetPosition(vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(vec3(2 * half + 40, 1, 2 * half + 40));

  w.BeginBuild();
  for (int i = 0; i < cubes; ++i) {
    SceneObject* cube = w.CreateObject("cube");
    cube->SetLayer(9);
    cube->SetPosition(vec3((i % side) * 4.0f - half, 0.5f, (i / side) * 4.0f - half));
    cube->AddComponent<BoxCollider>();
    cube->AddComponent<ContactCounter>()->tally = &s->tally;
  }
  w.EndBuild();

  const float angle = glm::radians(20.0f);
  SceneObject* driver = w.CreateObject("driver");
  driver->SetLayer(8);
  driver->SetPosition(vec3(2, 0.5f, 2));
  driver->AddComponent<BoxCollider>();
  auto* rb = driver->AddComponent<Rigidbody>();
  rb->SetMass(1200);
  auto* d = driver->AddComponent<GridDriver>();
  d->halfExtent = half;
  d->heading = vec3(std::cos(angle), 0, std::sin(angle));
  driver->AddComponent<ContactCounter>()->tally = &s->tally;

  Random random(7);
  for (int i = 0; i < 50; ++i) {
    SceneObject* box = w.CreateObject("small box");
    box->SetPosition(vec3(random.Range(-6.0f, 6.0f), 4 + 16.0f * i / 49, random.Range(-6.0f, 6.0f)));
    box->SetRotation(FromEuler(vec3(random.Range(0.0f, 90.0f), random.Range(0.0f, 90.0f), 0)));
    box->AddComponent<BoxCollider>()->SetSize(vec3(0.5f));
    s->boxes.push_back(box->AddComponent<Rigidbody>());
    box->AddComponent<ContactCounter>()->tally = &s->tally;
  }
  w.RunFrames(10, 0.02f);
  return s;
}

void BM_PhysicsStep(benchmark::State& state) {
  auto scene = Build(static_cast<int>(state.range(0)));
  const Tally before = scene->tally;
  for (auto _ : state) scene->world.Frame(0.02f);
  const double steps = static_cast<double>(state.iterations());
  state.counters["enters/step"] = (scene->tally.enters - before.enters) / steps;
  state.counters["stays/step"] = (scene->tally.stays - before.stays) / steps;
  state.counters["exits/step"] = (scene->tally.exits - before.exits) / steps;
  state.counters["pairs"] = static_cast<double>(scene->physics->contactCount());
  int asleep = 0;
  for (Rigidbody* b : scene->boxes) asleep += b->IsSleeping();
  state.counters["asleep"] = asleep;
  state.counters["shapes"] = static_cast<double>(scene->physics->shapeCount());
}

BENCHMARK(BM_PhysicsStep)->Arg(2000)->Arg(20000)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
