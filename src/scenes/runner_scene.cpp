/*
 * Builds the runner scene from the tuning values and sets up the engine systems it runs on. A load
 * makes a fresh set of materials, then the interface, the crowd, the game flow, the level
 * generator and the camera, in an order where later steps take what earlier ones return. The
 * materials are passed on as shared pointers, so recolouring one shows on everything drawn with
 * it. The build does not add the systems itself, so AddRunnerSystems has to be called separately.
 */
#include "scenes/runner_scene.h"

#include "engine/camera_rig_system.h"
#include "engine/physics_world.h"
#include "engine/tween_system.h"
#include "engine/ui_system.h"
#include "kits/runner/runner_layers.h"

namespace game {

namespace {

using eng::vec4;

// Takes the colour as 0xRRGGBB and returns it opaque: 0xff5c5c becomes 1, 0.36, 0.36, 1.
vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

std::shared_ptr<eng::Material> Plain(const char* name, unsigned rgb) { return std::make_shared<eng::Material>(name, Hex(rgb)); }

// Only the pairs the level uses meet: followers set off gates, pick-ups, the finish and hazards,
// die on obstacles and break fragments; bricks that fall from the stack land on the track.
void ApplyRunnerCollisionMatrix(eng::PhysicsWorld& physics) {
  // Everything is switched off first, then the wanted pairs are switched on. Starting b at a
  // visits each pair once and includes a layer against itself.
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, false);
  namespace L = runner_layers;
  // The gate layer also carries brick piles, spikes, the finish line and the door trigger, so this
  // one pair serves them all.
  physics.SetLayerCollision(L::kFollower, L::kGate, true);
  physics.SetLayerCollision(L::kFollower, L::kObstacle, true);
  physics.SetLayerCollision(L::kFollower, L::kFragment, true);
  physics.SetLayerCollision(L::kBrick, L::kTrack, true);
}

}  // namespace

RunnerMaterials RunnerMaterials::Make() {
  RunnerMaterials m;
  m.track = Plain("Track", 0x7fb3e6);
  m.edge = Plain("Track Edge", 0x4d7fb8);
  m.lane = Plain("Rival Lane", 0xa9c8e8);
  m.decoration = Plain("Decoration", 0x5cb85c);
  m.trunk = Plain("Trunk", 0x8a5a3c);
  // Filled in the order of kRunnerSkins, so a skin's index finds its material.
  for (const RunnerSkin& skin : kRunnerSkins) m.skins.push_back(std::make_shared<eng::Material>(std::string(skin.name) + " Follower", skin.color));
  m.head = Plain("Head", 0xffd2a6);
  m.bot1 = Plain("Rival 1", 0xff5c5c);
  m.bot2 = Plain("Rival 2", 0xffb020);
  m.brick = Plain("Brick", 0xd9603b);
  m.obstacle = Plain("Obstacle", 0x3c3f4a);
  m.hazard = Plain("Hazard", 0xe0313b);
  m.door = Plain("Door", 0x9b59d0);
  m.crate = Plain("Crate", 0xc8944a);
  m.finish = Plain("Finish", 0xf4f4f4);
  m.banner = Plain("Banner", 0xffd23f);
  return m;
}

void AddRunnerSystems(eng::World& world) {
  // The matrix is applied only when the physics world is created here. A world that already has
  // one keeps its own collision settings.
  if (!world.GetSystem<eng::PhysicsWorld>()) ApplyRunnerCollisionMatrix(world.AddSystem<eng::PhysicsWorld>(world));
  if (!world.GetSystem<eng::UISystem>()) world.AddSystem<eng::UISystem>(world);
  if (!world.GetSystem<eng::TweenSystem>()) world.AddSystem<eng::TweenSystem>(world);
  if (!world.GetSystem<eng::CameraRigSystem>()) world.AddSystem<eng::CameraRigSystem>(world);
}

int RegisterRunnerScene(eng::World& world, const RunnerTuning& tuning) {
  return world.AddScene({"Runner", [&tuning](eng::World& w) { BuildRunnerScene(w, tuning); }});
}

void BuildRunnerScene(eng::World& world, const RunnerTuning& tuning) {
  // This local goes away when the build returns; the materials live on through the shared pointers
  // copied out of it.
  const RunnerMaterials materials = RunnerMaterials::Make();
  world.BeginBuild();
  eng::RenderSettings& rs = world.renderSettings();
  rs.lightDirection = glm::normalize(eng::vec3(-0.4f, -1, 0.5f));
  rs.ambient = {0.55f, 0.58f, 0.66f, 1};
  rs.lightColor = {1, 0.97f, 0.9f, 1};
  const RunnerInterface ui = BuildRunnerInterface(world, tuning);
  const RunnerCrowd crowd = BuildCrowd(world, tuning, materials);
  BuildRunnerGameFlow(world, tuning, ui, crowd, materials);
  eng::SceneObject* generator = BuildLevelGenerator(world, tuning, materials);
  BuildRunnerCamera(world, tuning, crowd.leader, generator);
  world.EndBuild();
}

}  // namespace game
