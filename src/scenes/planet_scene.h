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
#include "services/sound_effect_data.h"

namespace game {

class Block;
class BuildingManager;
class GameManager;
class LevelManager;
class Sky;
class TutorialManager;
class UIManager;

// The scene's shared materials: the palette recolours the first five in place.
struct PlanetMaterials {
  std::shared_ptr<eng::Material> ground, hills, crater, stone1, stone2;
  std::shared_ptr<eng::Material> stoneBlock, coalBlock, ironBlock;
  std::shared_ptr<eng::Material> roverBody, roverTrim, roverDrill, roverWheel, beacon;
  std::shared_ptr<eng::Material> coal, iron, battery, module, crystal;
  std::shared_ptr<eng::Material> launchPad, batteryGenerator, moduleGenerator, resourceShop, upgradeShop, alienShop;
  std::shared_ptr<eng::Material> alien;

  static PlanetMaterials Make(const PlanetPalette& palette);
};

// The templates the scene copies at run time: items that mining drops and piles load, and the
// mine's three block types.
struct PlanetTemplates {
  eng::Template coalItem, ironItem, batteryItem, moduleItem, crystal;
  eng::Template stoneBlock, coalBlock, ironBlock;
  eng::Template alien;  // the hired miner

  static PlanetTemplates Make(const PlanetTuning& tuning, const PlanetMaterials& m);
};

// A rocket module, as the module generator makes it, the rover carries it and the rocket is built
// from it: a unit drum (piles shrink it, the rocket stretches it to its drawn height) with three
// decorations to choose from, an engine at its bottom and a stage's physics layer.
eng::Template RocketModuleTemplate(const PlanetTuning& tuning, const PlanetMaterials& m);
// A lump that mining drops: thrown away from the rover, pulled back to it, and picked up by a
// trigger that switches on after a delay.
eng::Template GroundItemTemplate(ResourceType type, const PlanetTuning& tuning, const std::shared_ptr<eng::Material>& material,
                                 const char* mesh);
// An item that only ever sits in piles (batteries, modules).
eng::Template PileItemTemplate(ResourceType type, const PlanetTuning& tuning, const std::shared_ptr<eng::Material>& material,
                               const char* mesh, eng::vec3 size);
// The bonus crystal: ground physics without a pick-up; a touch of the rover's body turns it into
// money.
eng::Template CrystalTemplate(const PlanetTuning& tuning, const std::shared_ptr<eng::Material>& material);
// A 1 x 1 x 1 block of four quarter-column parts (child 0 front left, 1 front right, 2 back left,
// 3 back right) with its base on the ground at the object's origin. `ore` marks coal and iron
// parts; `item` is what a mined part may release.
eng::Template BlockTemplate(ResourceType type, const PlanetTuning& tuning, const std::shared_ptr<eng::Material>& material,
                            const std::shared_ptr<eng::Material>& ore, const char* oreMesh, eng::Template item);

// What the game's managers are wired to in the interface.
struct PlanetInterface {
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
  eng::Button* quitButton = nullptr;  // pause menu, desktop builds only
  eng::SceneObject* tapControls = nullptr;  // the flight's bar, zone and hint, off until the launch
  eng::SceneObject* joystick = nullptr;
  eng::Image* joystickBase = nullptr;
  eng::Image* joystickKnob = nullptr;
  std::vector<eng::SceneObject*> shopPanels;  // by shop index, closed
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
// The "Mine" root with its two holders, the generator and saved layout, and the mining managers
// (bonus crystals, difficulty, mining sound). The blocks come with the progress load.
eng::SceneObject* BuildMine(eng::World& world, const PlanetTuning& tuning, const PlanetTemplates& templates);
// The "Buildings" root with its BuildingManager: the six spots, the launch pad, the two
// generators with their piles, drop zones and panels, and the three shop kiosks, all switched
// off until the progress load shows those of the tutorial stage and the saved shop flags.
eng::SceneObject* BuildBuildings(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m, const PlanetTemplates& templates);
// On the launch pad (the pad's root, a child of "Finished Buildings"): the RocketBuilding on the
// launch ring with the Rocket tagged "Rocket", the counter over the loading zone beside it and
// that zone's stay trigger.
void BuildLaunchPadRocket(eng::World& world, eng::SceneObject* launchPad, const PlanetTuning& tuning, const PlanetTemplates& templates);
// The tap controls of the flight on the interface canvas (TapToBoost with its bar, zone and
// hint), switched off.
eng::SceneObject* BuildTapControls(eng::World& world, const PlanetTuning& tuning, eng::SceneObject* canvas);
// The win menu names the next planet as its reward.
void WireRocketFlow(GameManager* gm, UIManager* ui, LevelManager* level);
// The rover tagged "Player": body, drill, motor, inventory with its four piles, mining speeds,
// drilling particles and look.
eng::SceneObject* BuildRover(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m, const PlanetTemplates& templates);
// The main camera (tagged "MainCamera", with the sky gradient and the shake source), the five
// camera rigs under "Camera Rigs" and the CameraController choosing among them.
eng::SceneObject* BuildCamera(eng::World& world, const PlanetTuning& tuning, eng::SceneObject* rover);
// The star dome with its Sky, hidden until the launch.
Sky* BuildSky(eng::World& world, const PlanetTuning& tuning);
// The palette (EnvironmentColorManager) and the background (fog, sky colour, hills).
eng::SceneObject* BuildEnvironment(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m);
PlanetInterface BuildInterface(eng::World& world, const PlanetTuning& tuning);
// The tutorial's stage panels on the in-game menu and the mine's showcase point; it pops in the
// building spots of `buildings`.
TutorialManager* BuildTutorial(eng::World& world, const PlanetTuning& tuning, const PlanetInterface& ui,
                               const BuildingManager* buildings);
// The tutorial's arrow in front of the rover and its marker over the battery generator's coal zone.
void BuildTutorialGuides(eng::World& world, TutorialManager* tutorial, const BuildingManager* buildings, const PlanetTuning& tuning);
// The shop panels on the interface canvas, by shop index (resource, upgrade, alien shop), closed.
std::vector<eng::SceneObject*> BuildShopPanels(eng::World& world, eng::SceneObject* canvas);
// A shop panel with one button per upgrade, named by `upgrades`, under the child "ButtonList";
// closed.
eng::SceneObject* BuildUpgradePanel(eng::World& world, eng::SceneObject* canvas, const char* name, const char* title,
                                    const std::vector<const char*>& upgrades, bool alien);
// The upgrade shop and the alien shop on the kiosks (shop children 1 and 2) with their counters,
// hiring `alien` at `spawnPoint`; the mine's difficulty tester calls the upgrade shop.
void BuildUpgradeShops(eng::World& world, const PlanetTuning& tuning, const PlanetMaterials& m, BuildingManager* manager,
                       eng::SceneObject* spawnPoint, const eng::Template& alien);
// The alien miner: a small walker with a drill arm, its motor, body and mining behaviour.
eng::Template AlienTemplate(const PlanetTuning& tuning, const PlanetMaterials& m);
// The earnings upgrades' two cards on the start menu, their UpgradesManager, and the offline
// earnings pop-up on `canvas`, closed.
void BuildEarnings(eng::World& world, eng::SceneObject* canvas, eng::SceneObject* startMenu);
// The notice that saves are not stored (the store's notStoredReason): the name of its root
// object, which survives reloads, and how long it is shown, in seconds of real time.
inline constexpr const char* kSavingOffNotice = "Saving Off Notice";
inline constexpr float kSavingOffNoticeSeconds = 8;
// "+1" under the money counter, copied once for every crystal collected.
eng::Template ScorePopUpTemplate();
// The interface's motion effects on the menus built by BuildInterface, and the canvas drawn
// through the main camera.
void AddInterfaceMotion(eng::World& world, eng::SceneObject* canvas, const PlanetInterface& ui);
// The win and game-over menus' entrances start with the win and the game over of `gm`.
void PlayMenuEntrances(GameManager* gm, const PlanetInterface& ui);
// Five crystals scattered round `from` on `popUp` (anchored positions from its top right corner)
// that fly one after another to `counterIcon`.
void AddCrystalFlight(eng::World& world, eng::SceneObject* popUp, eng::vec2 from, eng::vec2 counterIcon);
// The game's managers, wired to the interface, the rover and the sky; binds the buttons.
eng::SceneObject* BuildGameFlow(eng::World& world, const PlanetTuning& tuning, const PlanetInterface& ui, eng::SceneObject* rover,
                                Sky* sky);

// The small effects in the world: the mined blocks' break-apart pools, the building sparkles, the
// survey drone and the flight's comet; after the game flow `flow`.
void BuildPlanetEffects(eng::World& world, const PlanetMaterials& m, eng::SceneObject* flow);
// A block of `type` plays its break-apart from the pools where its last part was mined.
void BreakApartOnLastPart(Block* block, ResourceType type);

// The clips the sound table and the music name; the app synthesises one of each.
namespace clips {
inline constexpr const char* kMining = "mining crunch";
inline constexpr const char* kCollect = "collect blip";
inline constexpr const char* kPlace = "place click";
inline constexpr const char* kBonus = "bonus chime";
inline constexpr const char* kConstructed = "construction thud";
inline constexpr const char* kSpawn = "spawn pop";
inline constexpr const char* kRocketLaunch = "rocket roar";
inline constexpr const char* kThruster = "thruster loop";
inline constexpr const char* kModuleDropped = "module drop";
inline constexpr const char* kWin = "win fanfare";
inline constexpr const char* kFail = "fail sound";
inline constexpr const char* kMusic = "music";
}  // namespace clips

// The named sounds with their clips, volumes, looping and pitch behaviour.
SFXControllerSettings PlanetSoundTable(const PlanetTuning& tuning);
// The sound effects, the music (kept across loads), haptics, analytics, the social start-up and
// the settings panel on `gm`'s in-game menu; binds the game's start, win and game over to sounds,
// analytics and haptics, and the haptics to the spots, shops, launch pad and tap control built
// before it.
void BuildServices(eng::World& world, const PlanetTuning& tuning, GameManager* gm);
// With the developer keys on, the presentation set-up wired to the scene's managers and interface;
// without them nothing (and a warning when the set-up was asked for).
void BuildDeveloperControls(eng::World& world, const PlanetTuning& tuning, const PlanetInterface& ui);

}  // namespace game
