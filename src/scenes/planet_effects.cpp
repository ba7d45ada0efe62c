// The planet's small effects in the world: the pooled break-apart of a block whose last part is
// mined, sparkles over each building as it rises, the survey drone patrolling in front of the
// rover's start with its rotors turning and its shadow under it, and a comet drifting across the
// stars during the flight.
#include <memory>

#include "buildings/building_spot.h"
#include "core/gameplay_loop.h"
#include "core/instance.h"
#include "mining/block.h"
#include "mining/block_pooling.h"
#include "mining/destructible_block.h"
#include "mining/mine_pooling_manager.h"
#include "player/keep_offset.h"
#include "player/move.h"
#include "player/rotate.h"
#include "player/snap_to_tagged_object.h"
#include "player/snap_to_target.h"
#include "player/waypoint_movement.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using eng::vec4;
using scene::MaterialPtr;

// Break-aparts that may play at once per block type; the drill finishes a block every second or
// so, and each plays for about a second and a half.
constexpr int kDebrisPerType = 6;

// The chunks of one quarter column: six cubes filling its 0.5 x 1 x 0.5, centred on the part.
eng::Template DebrisTemplate(ResourceType type, const MaterialPtr& material) {
  return eng::Template(std::string(ResourceTypeName(type)) + " Debris", [material](SceneObject& root) {
    eng::World& world = root.world();
    auto* blast = root.AddComponent<DestructibleBlock>();
    // Mostly upwards: the neighbouring blocks would hide pieces thrown sideways.
    blast->explosionForce = 4.2f;
    blast->explosionRadius = 1.5f;
    blast->upwardsForce = 1.2f;
    blast->torque = 360;
    blast->groundDepth = 0.5f - 0.11f;  // the part's centre is half a block up; a chunk rests on its face
    blast->scaleDownTime = 1.1f;
    blast->scalingEase = eng::Ease::InSine;
    auto* pooling = root.AddComponent<BlockPooling>();
    pooling->resetTime = 1.4f;
    pooling->defaultScale = 1;
    for (int i = 0; i < 6; ++i) {
      const vec3 place{(i % 2 ? 0.12f : -0.12f), 0.33f * static_cast<float>(i / 2) - 0.33f, (i / 2 == 1 ? 0.1f : -0.1f)};
      SceneObject* chunk = scene::Child(world, &root, "Chunk " + std::to_string(i), place);
      chunk->SetLocalEulerAngles({0, 25.0f * static_cast<float>(i), 0});
      scene::AddMesh(chunk, "box", material, vec3(0.22f));
    }
  });
}

void BuildMinePools(eng::World& world, const PlanetMaterials& m) {
  // Under the ground, out of sight while waiting.
  SceneObject* pools = scene::Child(world, nullptr, "Mine Pools", {0, -20, 0});
  auto* manager = pools->AddComponent<MinePoolingManager>();
  manager->stoneBlockTemplate = DebrisTemplate(ResourceType::Stone, m.stoneBlock);
  manager->stoneBlockCount = kDebrisPerType;
  manager->coalBlockTemplate = DebrisTemplate(ResourceType::Coal, m.coalBlock);
  manager->coalBlockCount = kDebrisPerType;
  manager->ironBlockTemplate = DebrisTemplate(ResourceType::Iron, m.ironBlock);
  manager->ironBlockCount = kDebrisPerType;
}

// One burst of sparkles, moved onto each building spot as its building rises there, and shown
// over its roof.
void BuildBuildSparkles(eng::World& world) {
  SceneObject* sparkles = world.CreateObject("Build Sparkles");
  SceneObject* overRoof = scene::Child(world, sparkles, "Sparkles", {0, 2.6f, 0});
  auto* particles = overRoof->AddComponent<eng::ParticleSystem>();
  particles->color = {1, 0.93f, 0.6f, 1};
  particles->rate = 0;
  particles->burst = 60;
  particles->loop = false;
  particles->lifetime = 1;
  particles->speed = 2.6f;
  particles->size = 0.2f;
  auto* snap = sparkles->AddComponent<SnapToTarget>();
  eng::Ref<SnapToTarget> snapRef(snap);
  eng::Ref<eng::ParticleSystem> burst(particles);
  world.ForEachObject([&](SceneObject& o) {
    auto* spot = o.GetComponent<BuildingSpot>();
    if (!spot) return;
    spot->builtEvent.Subscribe([snapRef, burst, at = eng::Ref<SceneObject>(&o)] {
      if (!snapRef || !burst) return;
      snapRef->snapTo = at;
      burst->Play();
    });
  });
}

// A small drone flying a square in front of the rover's start, pausing at each corner.
void BuildDrone(eng::World& world, const PlanetMaterials& m) {
  auto body = std::make_shared<eng::Material>("Drone", vec4(0.92f, 0.94f, 0.97f, 1));
  auto shadow = std::make_shared<eng::Material>("Drone Shadow", vec4(0.05f, 0.05f, 0.08f, 0.35f));

  SceneObject* route = scene::Child(world, nullptr, "Drone Route", {0, 3.2f, 0});
  auto* snap = route->AddComponent<SnapToTaggedObject>();
  snap->snapTargetTag = "Player";
  snap->xSnapping = snap->zSnapping = true;
  snap->zOffset = 4;
  for (vec3 corner : {vec3(-2.5f, 0, -1), vec3(2.5f, 0, -1), vec3(2.5f, 0, 3), vec3(-2.5f, 0, 3)})
    scene::Child(world, route, "Waypoint", corner);

  SceneObject* drone = scene::Child(world, nullptr, "Drone", {0, 3.2f, 3});
  scene::AddMesh(drone, "sphere", body, {0.5f, 0.28f, 0.5f});
  scene::Part(world, drone, "Light", "sphere", m.beacon, {0, -0.14f, 0.18f}, vec3(0.1f));
  for (float side : {-1.0f, 1.0f}) {
    SceneObject* arm = scene::Part(world, drone, "Arm", "box", m.roverTrim, {0.3f * side, 0.06f, 0}, {0.3f, 0.04f, 0.06f});
    SceneObject* rotor = scene::Part(world, arm, "Rotor", "cylinder", m.roverWheel, {0.15f * side, 0.05f, 0}, {0.34f, 0.02f, 0.34f});
    auto* spin = rotor->AddComponent<Rotate>();
    spin->eulerAngles = {0, 720 * side, 0};
  }
  auto* patrol = drone->AddComponent<WaypointMovement>();
  patrol->wapoints = route;
  patrol->movingObject = drone;
  patrol->speed = 1.6f;
  patrol->waitTime = 0.8f;

  // The shadow stays flat on the ground below it, however the drone turns.
  SceneObject* shade = world.CreateObject("Drone Shadow");
  scene::AddMesh(shade, "cylinder", shadow, {0.6f, 0.01f, 0.6f});
  auto* follow = shade->AddComponent<KeepOffset>();
  follow->target = drone;
  follow->offset = {0, -3.18f, 0};
}

// A comet on the camera's view of the sky, out from the launch on and drifting across it.
void BuildComet(eng::World& world, GameplayLoop* loop) {
  SceneObject* cam = world.FindWithTag("MainCamera");
  if (!cam || !loop) return;
  auto glow = std::make_shared<eng::Material>("Comet", vec4(0.85f, 0.95f, 1, 1));
  SceneObject* comet = scene::Child(world, cam, "Comet", {-9, 5.5f, 24});
  scene::AddMesh(comet, "sphere", glow, vec3(0.3f));
  auto* trail = comet->AddComponent<eng::TrailRenderer>();
  trail->color = {0.7f, 0.85f, 1, 0.7f};
  trail->time = 1.2f;
  trail->width = 0.22f;
  auto* drift = comet->AddComponent<Move>();
  drift->direction = {1, -0.3f, 0};
  drift->localDirection = true;
  drift->movementSpeed = 1.4f;
  comet->SetActive(false);
  loop->showStarsEvent.Subscribe([ref = eng::Ref<Move>(drift)] {
    if (!ref) return;
    ref->gameObject()->SetActive(true);
    ref->StartMovement();
  });
}

}  // namespace

void BuildPlanetEffects(eng::World& world, const PlanetMaterials& m, SceneObject* flow) {
  BuildMinePools(world, m);
  BuildBuildSparkles(world);
  BuildDrone(world, m);
  BuildComet(world, flow ? flow->GetComponent<GameplayLoop>() : nullptr);
}

void BreakApartOnLastPart(Block* block, ResourceType type) {
  block->lastPartMinedEvent.Subscribe([type](vec3 place) {
    if (auto* pools = Instance<MinePoolingManager>("a mined block does not break apart")) pools->MinedBlockPooling(type, place);
  });
}

}  // namespace game
