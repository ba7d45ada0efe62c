// The rover: a dynamic body with a drill in front, its motor, the inventory with its four piles on
// the back, the mining speeds and the drilling particles.
#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "mining/drilling_effect.h"
#include "mining/mining_time_manager.h"
#include "player/motor.h"
#include "resources/inventory.h"
#include "resources/stock.h"
#include "scenes/planet_layers.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using eng::vec4;
using scene::AddMesh;
using scene::Child;
using scene::Part;

// Makes one pile as a child of the rover, so it rides along and `tuning.position` is measured from
// the rover's centre. The returned Stock is what BuildRover stores in the inventory.
Stock* AddPile(eng::World& world, SceneObject* rover, ResourceType type, const PileTuning& tuning, const eng::Template& item) {
  SceneObject* o = Child(world, rover, std::string(ResourceTypeName(type)) + " Pile", tuning.position);
  auto* pile = o->AddComponent<Stock>();
  pile->resourceType = type;
  pile->isInventory = true;
  pile->reservedDimensions = vec3(tuning.grid);
  pile->itemScale = tuning.itemScale;
  pile->spacing = tuning.spacing;
  // Centring makes `tuning.position` the middle of the pile's footprint; the rack rails in
  // BuildRover are placed on that assumption.
  pile->centerStockX = pile->centerStockZ = true;
  pile->resourceTemplate = item;
  return pile;
}

}  // namespace

// The root carries what acts on the whole rover (body collider, rigidbody, motor, inventory),
// while the piles, the drill and the look hang below it as children. BuildCamera and BuildGameFlow
// receive the returned object, so it has to be built before them.
SceneObject* BuildRover(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m, const PlanetTemplates& templates) {
  const vec3 body = t.rover.bodySize;
  SceneObject* rover = world.CreateObject("Rover");
  rover->tag = "Player";
  rover->SetLayer(layers::kRoverBody);
  // The origin is the middle of the body box, so it is raised by half the height to put the box's
  // underside at `roverStart`: a body 0.6 high is lifted by 0.3.
  rover->SetLocalPosition(t.planet.roverStart + vec3(0, body.y * 0.5f, 0));
  rover->AddComponent<eng::BoxCollider>()->SetSize(body);
  auto* rb = rover->AddComponent<eng::Rigidbody>();
  rb->SetMass(t.rover.mass);
  rb->SetDrag(t.rover.linearDamping);  // comes to rest by itself when the finger lifts
  // With X and Z frozen the rover can still turn about the vertical axis but cannot tip over.
  rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
  auto* motor = rover->AddComponent<Motor>();
  motor->speed = t.rover.speed;
  motor->rotationSpeed = t.rover.rotationSpeed;
  auto* speeds = rover->AddComponent<MiningTimeManager>();
  speeds->miningSpeed = t.mine.miningSpeed;
  speeds->alienMiningSpeed = t.mine.alienMiningSpeed;

  auto* inventory = rover->AddComponent<Inventory>();
  inventory->coalStock = AddPile(world, rover, ResourceType::Coal, t.rover.coalPile, templates.coalItem);
  inventory->ironStock = AddPile(world, rover, ResourceType::Iron, t.rover.ironPile, templates.ironItem);
  inventory->batteryStock = AddPile(world, rover, ResourceType::Battery, t.rover.batteryPile, templates.batteryItem);
  inventory->moduleStock = AddPile(world, rover, ResourceType::Module, t.rover.modulePile, templates.moduleItem);

  // The collider is the body box; the look is a bevelled shell between the wheels.
  const float bottom = -body.y * 0.5f;
  // Used for both the wheels' height and their diameter, so they touch the underside of the body
  // collider whatever radius is set here.
  const float wheelRadius = 0.2f;
  auto shadowMaterial = std::make_shared<eng::Material>("Rover Shadow", vec4(0.1f, 0.05f, 0.05f, 0.22f));
  // Lifted slightly above the underside so that it does not lie in the same plane as the ground,
  // and wider than the body so that it shows around it.
  Part(world, rover, "Shadow", "cylinder", shadowMaterial, {0, bottom + 0.006f, 0}, {body.x * 1.25f, 0.01f, body.z * 1.2f});
  // The chassis shows as a dark rim round the body from above.
  Part(world, rover, "Chassis", "box", m.roverTrim, {0, -0.1f, 0}, {body.x * 0.9f, 0.14f, body.z * 1.02f});
  Part(world, rover, "Body", "rover_body", m.roverBody, {0, 0.06f, 0}, {body.x * 0.82f, body.y * 0.72f, body.z * 0.96f});
  Part(world, rover, "Stripe", "box", m.roverTrim, {0, 0.05f, 0}, {body.x * 0.84f, 0.07f, body.z * 0.9f});
  for (int i = 0; i < 4; ++i) {
    // Odd wheels go to +x and the first two to +z: 0 is front left, 1 front right, 2 back left and
    // 3 back right.
    const float x = (i % 2 ? 1 : -1) * body.x * 0.5f, z = (i < 2 ? 1 : -1) * body.z * 0.31f;
    Part(world, rover, "Wheel " + std::to_string(i), "wheel", m.roverWheel, {x, bottom + wheelRadius, z}, {0.18f, wheelRadius * 2, wheelRadius * 2});
  }
  // The drill has its own collider on its own layer, so contacts with it can be told apart from
  // contacts with the body.
  SceneObject* drill = Child(world, rover, "Drill", t.rover.drillPosition);
  drill->SetLayer(layers::kDrill);
  drill->AddComponent<eng::BoxCollider>()->SetSize(t.rover.drillSize);
  // The mesh has a fixed size while the collider takes `drillSize`, so tuning the collider leaves
  // the visible drill as it is.
  AddMesh(drill, "drill", m.roverDrill, {0.34f, 0.34f, 0.5f}, {0, 0, -0.02f});
  // The arm follows the drill's height, but its depth is tied to the body's front face, not to
  // `drillPosition.z`.
  Part(world, rover, "Drill Arm", "box", m.roverTrim, {0, t.rover.drillPosition.y - 0.08f, body.z * 0.5f - 0.05f}, {0.3f, 0.16f, 0.3f});

  // Dust at the drill's tip while a part is being drilled.
  SceneObject* dust = Child(world, drill, "Drill Dust", {0, 0, t.rover.drillSize.z * 0.5f + 0.05f});
  auto* particles = dust->AddComponent<eng::ParticleSystem>();
  particles->color = {0.82f, 0.74f, 0.62f, 0.9f};
  particles->rate = 40;
  particles->lifetime = 0.45f;
  particles->speed = 1.6f;
  particles->size = 0.07f;
  auto* drilling = rover->AddComponent<DrillingEffect>();
  drilling->drillingParticleEffect = particles;
  // This value comes from the audio tuning, so changing it there also changes the dust.
  drilling->stopAfter = t.audio.stopAfter;

  SceneObject* racks = Child(world, rover, "Racks", {0, 0, 0});
  for (const PileTuning* pile : {&t.rover.coalPile, &t.rover.ironPile}) {
    // The pile's footprint is n items plus the n - 1 gaps between them: 3 items of 0.2 with a
    // spacing of 0.05 give 0.6 + 0.1 = 0.7. Height plays no part, so y stays 0.
    const vec3 size = vec3(pile->grid.x, 0, pile->grid.z) * pile->itemScale + vec3(pile->grid.x - 1, 0, pile->grid.z - 1) * pile->spacing;
    const vec3 at = pile->position - vec3(0, 0.02f, 0);
    // The rail's centre lies 0.03 outside the pile's edge and the rail is 0.04 deep, which leaves
    // a gap of 0.01 to the items.
    Part(world, racks, "Rack Rail", "box", m.roverTrim, at + vec3(0, 0, size.z * 0.5f + 0.03f), {size.x * 0.9f, 0.06f, 0.04f});
    Part(world, racks, "Rack Rail", "box", m.roverTrim, at - vec3(0, 0, size.z * 0.5f + 0.03f), {size.x * 0.9f, 0.06f, 0.04f});
  }
  // The mast stands front left, clear of the piles.
  Part(world, rover, "Mast", "cylinder", m.roverWheel, {-body.x * 0.38f, 0.45f, body.z * 0.25f}, {0.05f, 0.4f, 0.05f});
  // Shares the mast's x and z, so the two have to be moved together.
  Part(world, rover, "Beacon", "sphere", m.beacon, {-body.x * 0.38f, 0.68f, body.z * 0.25f}, vec3(0.13f));
  return rover;
}

}  // namespace game
