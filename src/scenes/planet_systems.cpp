/*
 * Fills in whichever of the four systems a world lacks, then writes the camera blend time on every
 * call, even to a rig system already present.
 */
#include "scenes/planet_systems.h"

#include "engine/camera_rig_system.h"
#include "engine/physics_world.h"
#include "engine/tween_system.h"
#include "engine/ui_system.h"
#include "engine/world.h"
#include "scenes/planet_layers.h"
#include "scenes/planet_tuning.h"

namespace game {

void AddPlanetSystems(eng::World& world, const PlanetTuning& tuning) {
  // The layer matrix is applied only to physics added here; a system already present keeps its
  // own.
  if (!world.GetSystem<eng::PhysicsWorld>()) layers::ApplyCollisionMatrix(world.AddSystem<eng::PhysicsWorld>(world));
  if (!world.GetSystem<eng::UISystem>()) world.AddSystem<eng::UISystem>(world);
  if (!world.GetSystem<eng::TweenSystem>()) world.AddSystem<eng::TweenSystem>(world);
  if (!world.GetSystem<eng::CameraRigSystem>()) world.AddSystem<eng::CameraRigSystem>(world);
  world.GetSystem<eng::CameraRigSystem>()->blendTime = tuning.camera.blendTime;
}

}  // namespace game
