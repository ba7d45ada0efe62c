#pragma once
// The planet scene: ground, hills, mine, rover, building spots, camera, interface and the game's
// managers, laid out from the scene's tunable values. Each Build function makes one named part of
// the scene and returns its root object (or what later builders need from it), so the game's
// components are attached and wired where they belong.
#include <memory>
#include <vector>

#include "core/resource_ui.h"
#include "engine/render_data.h"
#include "engine/template.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/planet_tuning.h"

namespace game {

class Sky;

// The scene's shared materials: the palette recolours the first five in place.
struct PlanetMaterials {
  std::shared_ptr<eng::Material> ground, hills, crater, stone1, stone2;
  std::shared_ptr<eng::Material> stoneBlock, coalBlock, ironBlock;
  std::shared_ptr<eng::Material> roverBody, roverTrim, roverDrill, roverWheel, beacon;
  std::shared_ptr<eng::Material> coal, iron, battery, module, crystal;
  std::shared_ptr<eng::Material> launchPad, batteryGenerator, moduleGenerator, resourceShop, upgradeShop, alienShop;

  static PlanetMaterials Make(const PlanetPalette& palette);
};

// What the game's managers are wired to in the interface.
struct PlanetInterface {
  eng::SceneObject* canvas = nullptr;
  eng::SceneObject* startMenu = nullptr;
  eng::SceneObject* inGameMenu = nullptr;
  eng::SceneObject* winMenu = nullptr;
  eng::SceneObject* gameOverMenu = nullptr;
  eng::SceneObject* pausePanel = nullptr;
  eng::Text* levelLabel = nullptr;
  std::vector<ResourceUI> counters;  // coal, iron, battery
  eng::SceneObject* crystalCounter = nullptr;
  eng::Text* crystalAmount = nullptr;
  eng::Text* winReward = nullptr;
  eng::Button* continueButton = nullptr;  // win menu
  eng::Button* retryButton = nullptr;     // game-over menu
  eng::Button* pauseButton = nullptr;
  eng::Button* resumeButton = nullptr;
  eng::SceneObject* joystick = nullptr;
  eng::Image* joystickBase = nullptr;
  eng::Image* joystickKnob = nullptr;
};

// Adds the scene to the world's scene list and returns its build index. `tuning` must outlive
// the world: every load of the scene builds from it.
int RegisterPlanetScene(eng::World& world, const PlanetTuning& tuning);
void BuildPlanetScene(eng::World& world, const PlanetTuning& tuning);

void ApplyLook(eng::World& world, const PlanetTuning& tuning);
// The ground disc with its collider and an invisible rim that keeps everything on the planet.
eng::SceneObject* BuildGround(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
// The ring of hills: the scenery of the scene's one background.
eng::Template HillsTemplate(const PlanetTuning& tuning, const PlanetMaterials& m);
eng::SceneObject* BuildDecor(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
// The "Mine" root with its two holders, each filled with a fixed visual grid of blocks until
// the mine generator lays out the real one.
eng::SceneObject* BuildMine(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
eng::SceneObject* BuildBuildingSpots(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
// The rover tagged "Player": body, drill and look.
eng::SceneObject* BuildRover(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
// The main camera (tagged "MainCamera", with the sky gradient and the shake source), the five
// camera rigs under "Camera Rigs" and the CameraController choosing among them.
eng::SceneObject* BuildCamera(eng::World& world, const PlanetTuning& tuning, eng::SceneObject* rover);
// The star dome with its Sky, hidden until the launch.
Sky* BuildSky(eng::World& world, const PlanetTuning& tuning);
// The palette (EnvironmentColorManager) and the background (fog, sky colour, hills).
eng::SceneObject* BuildEnvironment(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
PlanetInterface BuildInterface(eng::World& world, const PlanetTuning& tuning);
// The game's managers, wired to the interface, the rover and the sky; binds the buttons.
eng::SceneObject* BuildGameFlow(eng::World& world, const PlanetTuning& tuning, const PlanetInterface& ui, eng::SceneObject* rover,
                                Sky* sky);

}  // namespace game
