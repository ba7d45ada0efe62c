#pragma once
// The planet scene: ground, hills, mine, rover, building spots, camera and interface, laid out
// from the scene's tunable values. Each Build function makes one named part of the scene and
// returns its root object, so the game's components can be attached where they belong.
#include <memory>

#include "engine/render_data.h"
#include "engine/world.h"
#include "scenes/planet_tuning.h"

namespace game {

// The scene's shared materials: the palette recolours the first five in place.
struct PlanetMaterials {
  std::shared_ptr<eng::Material> ground, hills, crater, stone1, stone2;
  std::shared_ptr<eng::Material> stoneBlock, coalBlock, ironBlock;
  std::shared_ptr<eng::Material> roverBody, roverTrim, roverDrill, roverWheel, beacon;
  std::shared_ptr<eng::Material> coal, iron, battery, module, crystal;
  std::shared_ptr<eng::Material> launchPad, batteryGenerator, moduleGenerator, resourceShop, upgradeShop, alienShop;

  static PlanetMaterials Make(const PlanetPalette& palette);
};

// Adds the scene to the world's scene list and returns its build index. `tuning` must outlive
// the world: every load of the scene builds from it.
int RegisterPlanetScene(eng::World& world, const PlanetTuning& tuning);
void BuildPlanetScene(eng::World& world, const PlanetTuning& tuning);

void ApplyLook(eng::World& world, const PlanetTuning& tuning);
eng::SceneObject* BuildSky(eng::World& world, const PlanetTuning& tuning);
eng::SceneObject* BuildGround(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
eng::SceneObject* BuildHills(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
eng::SceneObject* BuildDecor(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
// The "Mine" root with its two holders, each filled with a fixed visual grid of blocks until
// the mine generator lays out the real one.
eng::SceneObject* BuildMine(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
// One block of four quarter-column parts (child 0 front left, 1 front right, 2 back left,
// 3 back right), its base on the ground at the object's origin.
eng::SceneObject* BuildBlock(eng::World& world, eng::SceneObject* parent, const std::shared_ptr<eng::Material>& material);
eng::SceneObject* BuildRover(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
eng::SceneObject* BuildBuildingSpots(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
// The main camera (tagged "MainCamera", with the sky gradient and the shake source) and the five
// camera rigs under "Camera Rigs"; rig 0, following the rover, is the one switched on.
eng::SceneObject* BuildCamera(eng::World& world, const PlanetTuning& tuning, eng::SceneObject* rover);
eng::SceneObject* BuildInterface(eng::World& world, const PlanetTuning& tuning);

}  // namespace game
