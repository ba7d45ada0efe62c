#include "scenes/physics_bench_scene.h"

#include <cmath>

#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "scenes/grid_driver.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;

constexpr float kSpacing = 4;

void Build(eng::World& world, int boxes) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
  // Blocks on whole multiples of the spacing, so the small boxes and the driven body start in
  // the middle of cells.
  const int first = -side / 2;
  const float half = static_cast<float>(side / 2) * kSpacing;

  SceneObject* ground = world.CreateObject("Ground");
  ground->SetPosition(vec3(0, -0.5f, 0));
  // Under the small boxes only: a slab hundreds of metres wide gives box contacts too coarse for
  // them ever to rest, and the driven body hovers.
  ground->AddComponent<eng::BoxCollider>()->SetSize(vec3(60, 1, 60));

  for (int i = 0; i < boxes; ++i) {
    SceneObject* cube = world.CreateObject("Block");
    cube->SetPosition(vec3(static_cast<float>(first + i % side) * kSpacing, 0.5f, static_cast<float>(first + i / side) * kSpacing));
    cube->AddComponent<eng::BoxCollider>();
  }

  const float angle = glm::radians(20.0f);
  SceneObject* driver = world.CreateObject("Driver");
  driver->SetPosition(vec3(2, 0.6f, 2));
  driver->AddComponent<eng::BoxCollider>();
  auto* rb = driver->AddComponent<eng::Rigidbody>();
  rb->SetMass(1200);
  rb->SetUseGravity(false);
  rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationY | eng::kFreezeRotationZ | eng::kFreezePositionY);
  auto* drive = driver->AddComponent<GridDriver>();
  drive->speed = 8;
  drive->halfExtent = half;
  drive->heading = vec3(std::cos(angle), 0, std::sin(angle));

  // In the middle of the grid's cells, clear of the blocks.
  for (int i = 0; i < 50; ++i) {
    SceneObject* box = world.CreateObject("Small Box");
    box->SetPosition(vec3(static_cast<float>(i % 7 - 3) * kSpacing + 2, 0.25f, static_cast<float>(i / 7 - 3) * kSpacing + 2));
    box->AddComponent<eng::BoxCollider>()->SetSize(vec3(0.5f));
    box->AddComponent<eng::Rigidbody>();
  }
}

}  // namespace

void AddPhysicsBenchSystems(eng::World& world) {
  if (!world.GetSystem<eng::PhysicsWorld>()) world.AddSystem<eng::PhysicsWorld>(world);
}

int RegisterPhysicsBenchScene(eng::World& world, int boxes) {
  return world.AddScene({"physics-bench", [boxes](eng::World& w) { Build(w, boxes); }});
}

}  // namespace game
