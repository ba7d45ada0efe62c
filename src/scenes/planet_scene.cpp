/*
 * Assembles the planet scene from one set of tuning values and builds its materials, light, sky,
 * palettes, background and cameras. RegisterPlanetScene hands the world a callback that runs
 * BuildPlanetScene, which makes the materials and templates first and then calls the builders one
 * after another. Materials are passed round as shared pointers, so the ground and the palette
 * manager refer to the same objects and a recolour needs no rebuilding. Several builders take what
 * earlier ones return (rover, buildings, sky, interface, game flow), and that fixes much of their
 * order.
 */
#include "scenes/planet_scene.h"

#include "buildings/building_manager.h"
#include "core/game_manager.h"
#include "engine/camera.h"
#include "engine/impulse_source.h"
#include "engine/virtual_camera.h"
#include "player/background.h"
#include "player/camera_controller.h"
#include "player/environment_color_manager.h"
#include "player/sky.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using eng::vec4;
using scene::MaterialPtr;
using scene::AddMesh;
using scene::Child;
using scene::Part;

// Takes 0xRRGGBB and scales each byte to 0..1 with full alpha: 0xf2b33d becomes about (0.949,
// 0.702, 0.239, 1). Bits above the lower 24 are masked away.
vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

MaterialPtr Plain(const char* name, unsigned rgb) { return std::make_shared<eng::Material>(name, Hex(rgb)); }

// Both the scene's own materials and the palette entries in BuildEnvironment are made here, so
// they carry the same three colour properties under the same names.
MaterialPtr Shaded(const std::string& name, const ShadedColors& c) {
  auto m = std::make_shared<eng::Material>(name, c.base);
  m->SetColor("_BaseColor", c.base);
  m->SetColor("_HColor", c.highlight);
  m->SetColor("_SColor", c.shadow);
  return m;
}

// The sky along the rocket's climb: each colour at its time, or spread evenly from 0 to 1 when
// the two lists differ in length.
std::vector<GradientColorKey> SpaceGradientKeys(const PlanetTuning& t) {
  const auto& colors = t.camera.spaceGradient;
  const auto& times = t.camera.spaceGradientTimes;
  // A mismatch is only reported; the scene is still built, and the whole list of times is ignored,
  // not just the missing or surplus entries.
  if (times.size() != colors.size())
    eng::log::Warning("camera.spaceGradientTimes has " + std::to_string(times.size()) + " entries for " +
                      std::to_string(colors.size()) + " colours; the colours are spread evenly");
  std::vector<GradientColorKey> keys;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // Five colours land at 0, 0.25, 0.5, 0.75 and 1. A single colour goes to 0, which avoids
    // dividing by zero.
    const float even = colors.size() > 1 ? static_cast<float>(i) / static_cast<float>(colors.size() - 1) : 0;
    // `times[i]` is read only when the lists have equal length, so the index stays in range. The
    // colour's alpha is dropped here; BuildCamera supplies the alpha keys separately.
    keys.push_back({vec3(colors[i]), times.size() == colors.size() ? times[i] : even});
  }
  return keys;
}

}  // namespace

// Only the first five materials depend on the palette; the others have fixed colours, whichever
// palette is passed in.
PlanetMaterials PlanetMaterials::Make(const PlanetPalette& p) {
  PlanetMaterials m;
  m.ground = Shaded("Ground", p.ground);
  m.hills = Shaded("Hills", p.hills);
  m.crater = Shaded("Crater", p.crater);
  // The two stones start with equal colours but are separate objects, so each can be recoloured
  // without touching the other.
  m.stone1 = Shaded("Stone 1", p.stone);
  m.stone2 = Shaded("Stone 2", p.stone);
  m.stoneBlock = Plain("Stone Block", 0xa39a90);
  m.coalBlock = Plain("Coal Block", 0x6b6470);
  m.ironBlock = Plain("Iron Block", 0x8f7b6c);
  m.roverBody = Plain("Rover Body", 0xf4f1ea);
  // Dark enough to outline the pale body on every palette's ground.
  m.roverTrim = Plain("Rover Trim", 0x17474d);
  m.roverDrill = Plain("Rover Drill", 0xf2b33d);
  m.roverWheel = Plain("Rover Wheel", 0x8c96a3);
  m.beacon = Plain("Beacon", 0xff7a45);
  m.coal = Plain("Coal", 0x26242b);
  m.iron = Plain("Iron", 0xcdd6e2);
  m.battery = Plain("Battery", 0x58c25a);
  m.module = Plain("Module", 0xf0883a);
  m.crystal = Plain("Crystal", 0xb06cf2);
  m.launchPad = Plain("Launch Pad", 0x8894a8);
  m.batteryGenerator = Plain("Battery Generator", 0x58c25a);
  m.moduleGenerator = Plain("Module Generator", 0xf0883a);
  m.resourceShop = Plain("Resource Shop", 0xf2c744);
  m.upgradeShop = Plain("Upgrade Shop", 0x4f8fe0);
  m.alienShop = Plain("Alien Shop", 0xa66be0);
  m.alien = Plain("Alien", 0x8fe05a);
  return m;
}

int RegisterPlanetScene(eng::World& world, const PlanetTuning& tuning) {
  // The tuning is captured by reference, so each load reads the values as they are at that moment
  // and a change made between two loads shows in the next one.
  return world.AddScene({"Planet", [&tuning](eng::World& w) { BuildPlanetScene(w, tuning); }});
}

// Needs at least one palette, since the first is read without a check, and BuildCamera reads the
// first camera rig in the same way.
void BuildPlanetScene(eng::World& world, const PlanetTuning& tuning) {
  // Built in the first palette; the palette of the level is applied when the scene starts.
  const PlanetMaterials materials = PlanetMaterials::Make(tuning.look.palettes.front());
  const PlanetTemplates templates = PlanetTemplates::Make(tuning, materials);
  world.BeginBuild();
  ApplyLook(world, tuning);
  BuildGround(world, tuning, materials);
  BuildDecor(world, tuning, materials);
  SceneObject* rover = BuildRover(world, tuning, materials, templates);
  BuildMine(world, tuning, templates);
  // The root itself must carry the BuildingManager, because the tutorial below fetches it from
  // this object.
  SceneObject* buildings = BuildBuildings(world, tuning, materials, templates);
  BuildCamera(world, tuning, rover);
  Sky* sky = BuildSky(world, tuning);
  BuildEnvironment(world, tuning, materials);
  const PlanetInterface ui = BuildInterface(world, tuning);
  BuildTutorial(world, tuning, ui, buildings->GetComponent<BuildingManager>());
  // Comes after the interface, rover and sky it is wired to, and before the services, which take
  // the GameManager from its root and bind to objects that must already exist.
  SceneObject* flow = BuildGameFlow(world, tuning, ui, rover, sky);
  BuildServices(world, tuning, flow->GetComponent<GameManager>());
  BuildPlanetEffects(world, materials, flow);
  BuildDeveloperControls(world, tuning, ui);
  world.EndBuild();
}

void ApplyLook(eng::World& world, const PlanetTuning& t) {
  // Fog and sky come from the background when the scene starts; these are the light's.
  eng::RenderSettings& rs = world.renderSettings();
  rs.lightDirection = t.look.lightDirection;
  // A bluish ambient against the warm light below keeps the shaded sides cool.
  rs.ambient = {0.5f, 0.52f, 0.62f, 1};
  rs.lightColor = {1, 0.96f, 0.88f, 1};
}

Sky* BuildSky(eng::World& world, const PlanetTuning& t) {
  SceneObject* o = world.CreateObject("Sky");
  auto* dome = o->AddComponent<eng::StarDome>();
  dome->count = t.look.starCount;
  dome->radius = t.look.starDomeRadius;
  dome->alpha = 1;  // the colour the stars fade in to; the Sky hides them when the scene starts
  auto* sky = o->AddComponent<Sky>();
  sky->stars.push_back(dome);
  return sky;
}

// The manager gets the very materials the scene was built with, plus one separate set of four for
// each palette to take colours from.
eng::SceneObject* BuildEnvironment(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  SceneObject* environment = world.CreateObject("Environment");
  auto* colors = environment->AddComponent<EnvironmentColorManager>();
  colors->groundMat = m.ground;
  colors->hillsMat = m.hills;
  colors->craterMat = m.crater;
  colors->stoneMat1 = m.stone1;
  colors->stoneMat2 = m.stone2;
  // Entries keep the order of the tuning's palettes, so an index means the same palette in both
  // lists.
  for (const PlanetPalette& p : t.look.palettes)
    colors->colorPallets.push_back({p.planetName, Shaded(p.planetName + " Ground", p.ground), Shaded(p.planetName + " Hills", p.hills),
                                    Shaded(p.planetName + " Crater", p.crater), Shaded(p.planetName + " Stone", p.stone)});
  colors->testInPlayMode = t.look.testInPlayMode;
  colors->testIndex = t.look.testIndex;

  auto settings = std::make_shared<BackgroundSettings>();
  settings->randomizeBG = t.look.randomizeBG;
  BGSetup setup;
  // The hills are handed over as a template inside the background settings, so no hills object is
  // created in the scene at this point.
  setup.environment = HillsTemplate(t, m);
  setup.enableFog = t.look.enableFog;
  setup.fogColor = t.look.fogColor;
  setup.fogStart = t.look.fogStart;
  setup.fogEnd = t.look.fogEnd;
  setup.backgroundColor = t.look.skyColor;
  settings->backgrounds.push_back(std::move(setup));
  environment->AddComponent<Background>()->backgroundSettings = std::move(settings);
  return environment;
}

SceneObject* BuildCamera(eng::World& world, const PlanetTuning& t, SceneObject* rover) {
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  const CameraRigTuning& first = t.camera.rigs[0];
  // Starts the camera at rig 0's offset and field of view, so the view already matches the rig
  // that is active first. The rover must be in its place by now, and the position has to be set
  // before LookAt, which turns the camera from where it stands.
  cam->SetPosition(rover->position() + first.offset);
  cam->LookAt(rover->position());
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->fieldOfView = first.fieldOfView;
  camera->backgroundColor = t.look.skyColor;
  auto* sky = cam->AddComponent<eng::SkyGradient>();
  sky->top = sky->bottom = t.look.skyColor;
  // Only the colour channels are raised by 0.1, for a slightly lighter band in the middle; alpha
  // is left alone.
  sky->middle = t.look.skyColor + vec4(0.1f, 0.1f, 0.1f, 0);
  auto* shake = cam->AddComponent<eng::ImpulseSource>();
  shake->amplitude = t.camera.shakeAmplitude;
  shake->duration = t.camera.shakeDuration;

  // The rigs by index: 0 follows the rover; the others wait for the rocket. The controller
  // switches them, rig 0 when the scene starts.
  SceneObject* rigRoot = world.CreateObject("Camera Rigs");
  auto* controller = rigRoot->AddComponent<CameraController>();
  // The second list holds alpha keys, 1 at time 0 and 1 at time 1, so the gradient is opaque all
  // the way.
  controller->spaceGradientBG.SetKeys(SpaceGradientKeys(t), {{1, 0}, {1, 1}});
  for (std::size_t i = 0; i < t.camera.rigs.size(); ++i) {
    SceneObject* o = world.CreateObject("Rig " + std::to_string(i), rigRoot);
    auto* rig = o->AddComponent<eng::VirtualCamera>();
    rig->follow = rover;
    rig->lookAt = rover;
    rig->followOffset = t.camera.rigs[i].offset;
    rig->fieldOfView = t.camera.rigs[i].fieldOfView;
    // Only the rover's rig trails its target smoothly; the others have no damping.
    rig->damping = i == 0 ? t.camera.damping : 0;
    o->SetActive(i == 0);
    // Pushed in loop order, so a position in `cameras` equals the rig's index in the tuning.
    // Reordering the tuning's rigs changes which one the controller finds under a number.
    controller->cameras.push_back(o);
  }
  return cam;
}

}  // namespace game
