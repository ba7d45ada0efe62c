#include "scenes/planet_scene.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/camera_rig_system.h"
#include "engine/impulse_source.h"
#include "engine/virtual_camera.h"
#include "engine/ui.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec2;
using eng::vec3;
using eng::vec4;
using MaterialPtr = std::shared_ptr<eng::Material>;

constexpr float kPi = 3.14159265f;

vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

MaterialPtr Plain(const char* name, unsigned rgb) { return std::make_shared<eng::Material>(name, Hex(rgb)); }

MaterialPtr Shaded(const char* name, const ShadedColors& c) {
  auto m = std::make_shared<eng::Material>(name, c.base);
  m->SetColor("_BaseColor", c.base);
  m->SetColor("_HColor", c.highlight);
  m->SetColor("_SColor", c.shadow);
  return m;
}

// Repeatable scatter for decoration, independent of the game's random source.
float Hash01(int i, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u + static_cast<std::uint32_t>(salt) * 0x7F4A7C15u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

SceneObject* Child(eng::World& world, SceneObject* parent, std::string name, vec3 localPosition) {
  SceneObject* o = world.CreateObject(std::move(name), parent);
  o->SetLocalPosition(localPosition);
  return o;
}

eng::MeshRenderer* AddMesh(SceneObject* o, const char* mesh, const MaterialPtr& material, vec3 scale = vec3(1), vec3 offset = vec3(0)) {
  auto* r = o->AddComponent<eng::MeshRenderer>();
  r->mesh = mesh;
  r->material = material;
  r->scale = scale;
  r->offset = offset;
  return r;
}

// A visual part: its own child object so it can turn or be switched off alone.
SceneObject* Part(eng::World& world, SceneObject* parent, std::string name, const char* mesh, const MaterialPtr& material,
                  vec3 position, vec3 scale, vec3 eulerDegrees = vec3(0)) {
  SceneObject* o = Child(world, parent, std::move(name), position);
  o->SetLocalEulerAngles(eulerDegrees);
  AddMesh(o, mesh, material, scale);
  return o;
}

std::vector<vec3> Places(const PlanetTuning& t) {
  const auto& p = t.planet;
  return {p.roverStart, p.launchPad, p.batteryGenerator, p.moduleGenerator, p.resourceShop, p.upgradeShop, p.alienShop, p.alienSpawn};
}

bool InMine(const PlanetTuning& t, vec3 p, float margin) {
  for (vec3 h : {t.planet.holder0, t.planet.holder1}) {
    const float x0 = h.x + t.mine.minPosX - 0.5f - margin, x1 = h.x + t.mine.maxPosX + 0.5f + margin;
    const float z0 = h.z + t.mine.minPosZ - 0.5f - margin, z1 = h.z + t.mine.maxPosZ + 0.5f + margin;
    if (p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1) return true;
  }
  return false;
}

// A free spot on the ground away from the mine, the places and the rover's first drive.
bool FreeSpot(const PlanetTuning& t, vec3 p, float clearance) {
  if (InMine(t, p, clearance)) return false;
  for (vec3 place : Places(t))
    if (glm::length(vec2(p.x - place.x, p.z - place.z)) < 1.8f + clearance) return false;
  return glm::length(vec2(p.x, p.z)) < t.planet.groundRadius - 1.5f - clearance;
}

SceneObject* AddText(eng::World& world, SceneObject* parent, std::string name, std::string text, float fontSize,
                     vec2 anchor, vec2 position, vec2 size, eng::TextAlign align, vec4 color = vec4(1)) {
  SceneObject* o = world.CreateObject(std::move(name), parent);
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  auto* label = o->AddComponent<eng::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = align;
  label->color = color;
  return o;
}

SceneObject* AddImage(eng::World& world, SceneObject* parent, std::string name, std::string sprite, vec2 anchor, vec2 position,
                      vec2 size, vec4 color = vec4(1), vec2 pivot = vec2(0.5f)) {
  SceneObject* o = world.CreateObject(std::move(name), parent);
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  auto* image = o->AddComponent<eng::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  return o;
}

// A counter: a rounded plate with an icon and a number, its top left corner at `position`
// from the anchor.
SceneObject* AddCounter(eng::World& world, SceneObject* parent, std::string name, const char* icon, vec2 anchor, vec2 position) {
  SceneObject* plate = AddImage(world, parent, std::move(name), "rounded", anchor, position, {150, 56}, {0.08f, 0.1f, 0.16f, 0.55f},
                                {anchor.x, 1});
  plate->GetComponent<eng::Image>()->raycastTarget = false;
  AddImage(world, plate, "Icon", icon, {0, 0.5f}, {30, 0}, {44, 44});
  AddText(world, plate, "Amount", "0", 32, {0, 0.5f}, {100, 0}, {88, 48}, eng::TextAlign::MiddleLeft);
  plate->GetChild(1)->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.5f};
  return plate;
}

}  // namespace

PlanetMaterials PlanetMaterials::Make(const PlanetPalette& p) {
  PlanetMaterials m;
  m.ground = Shaded("Ground", p.ground);
  m.hills = Shaded("Hills", p.hills);
  m.crater = Shaded("Crater", p.crater);
  m.stone1 = Shaded("Stone 1", p.stone);
  m.stone2 = Shaded("Stone 2", p.stone);
  m.stoneBlock = Plain("Stone Block", 0xa39a90);
  m.coalBlock = Plain("Coal Block", 0x3b3942);
  m.ironBlock = Plain("Iron Block", 0xb7c4d4);
  m.roverBody = Plain("Rover Body", 0xf4f1ea);
  m.roverTrim = Plain("Rover Trim", 0x2d9c95);
  m.roverDrill = Plain("Rover Drill", 0xf2b33d);
  m.roverWheel = Plain("Rover Wheel", 0x8c96a3);
  m.beacon = Plain("Beacon", 0xff7a45);
  m.coal = Plain("Coal", 0x35333b);
  m.iron = Plain("Iron", 0xb7c4d4);
  m.battery = Plain("Battery", 0x58c25a);
  m.module = Plain("Module", 0xf0883a);
  m.crystal = Plain("Crystal", 0xb06cf2);
  m.launchPad = Plain("Launch Pad", 0x8894a8);
  m.batteryGenerator = Plain("Battery Generator", 0x58c25a);
  m.moduleGenerator = Plain("Module Generator", 0xf0883a);
  m.resourceShop = Plain("Resource Shop", 0xf2c744);
  m.upgradeShop = Plain("Upgrade Shop", 0x4f8fe0);
  m.alienShop = Plain("Alien Shop", 0xa66be0);
  return m;
}

int RegisterPlanetScene(eng::World& world, const PlanetTuning& tuning) {
  return world.AddScene({"Planet", [&tuning](eng::World& w) { BuildPlanetScene(w, tuning); }});
}

void BuildPlanetScene(eng::World& world, const PlanetTuning& tuning) {
  const int paletteIndex = tuning.look.testInPlayMode ? tuning.look.testIndex : 0;
  const PlanetMaterials materials = PlanetMaterials::Make(tuning.PaletteForLevel(paletteIndex));
  world.BeginBuild();
  ApplyLook(world, tuning);
  BuildSky(world, tuning);
  BuildGround(world, tuning, materials);
  BuildHills(world, tuning, materials);
  BuildDecor(world, tuning, materials);
  BuildMine(world, tuning, materials);
  SceneObject* rover = BuildRover(world, tuning, materials);
  BuildBuildingSpots(world, tuning, materials);
  BuildCamera(world, tuning, rover);
  BuildInterface(world, tuning);
  world.EndBuild();
}

void ApplyLook(eng::World& world, const PlanetTuning& t) {
  eng::RenderSettings& rs = world.renderSettings();
  rs.fog = t.look.enableFog;
  rs.fogColor = t.look.fogColor;
  rs.fogStart = t.look.fogStart;
  rs.fogEnd = t.look.fogEnd;
  rs.lightDirection = t.look.lightDirection;
  rs.ambient = {0.5f, 0.52f, 0.62f, 1};
  rs.lightColor = {1, 0.96f, 0.88f, 1};
}

SceneObject* BuildSky(eng::World& world, const PlanetTuning& t) {
  SceneObject* sky = world.CreateObject("Sky");
  sky->SetLocalPosition({0, 0, 0});
  auto* dome = sky->AddComponent<eng::StarDome>();
  dome->count = t.look.starCount;
  dome->radius = t.look.starDomeRadius;
  dome->alpha = 0;  // the stars come out at the launch
  return sky;
}

SceneObject* BuildGround(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  SceneObject* ground = world.CreateObject("Ground");
  const float d = t.planet.groundRadius * 2;
  AddMesh(ground, "ground", m.ground, {d, 0.4f, d});
  // The planet falls away below the rim, so the edge never shows the sky under the ground.
  Part(world, ground, "Underside", "cone", m.hills, {0, -0.2f - d * 0.2f, 0}, {d * 1.02f, d * 0.4f, d * 1.02f}, {180, 0, 0});
  return ground;
}

SceneObject* BuildHills(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  SceneObject* hills = world.CreateObject("Hills");
  for (int i = 0; i < t.planet.hillCount; ++i) {
    const float a = 2 * kPi * (static_cast<float>(i) + 0.4f * Hash01(i, 1)) / static_cast<float>(std::max(t.planet.hillCount, 1));
    const bool inner = i % 3 == 1;
    const float r = t.planet.hillRingRadius * (inner ? 0.9f : 1.0f) + 3 * Hash01(i, 2);
    const float width = (inner ? 4.5f : 7.0f) + 5 * Hash01(i, 3);
    const float height = (inner ? 2.0f : 3.5f) + 4 * Hash01(i, 4);
    Part(world, hills, "Hill " + std::to_string(i), "hill", i % 4 == 0 ? m.crater : m.hills, {r * std::sin(a), -0.3f, r * std::cos(a)},
         {width, height, width * (0.8f + 0.4f * Hash01(i, 5))}, {0, 360 * Hash01(i, 6), 0});
  }
  return hills;
}

SceneObject* BuildDecor(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  SceneObject* decor = world.CreateObject("Decor");
  auto scatter = [&](int count, int salt, float clearance, const auto& place) {
    int made = 0;
    for (int i = 0; made < count && i < count * 40; ++i) {
      const float a = 2 * kPi * Hash01(i, salt), r = t.planet.groundRadius * std::sqrt(Hash01(i, salt + 1));
      const vec3 p(r * std::sin(a), 0, r * std::cos(a));
      if (!FreeSpot(t, p, clearance)) continue;
      place(made++, p, i);
    }
  };
  scatter(t.planet.craterCount, 20, 1.5f, [&](int n, vec3 p, int i) {
    const float size = 2.2f + 2.5f * Hash01(i, 22);
    Part(world, decor, "Crater " + std::to_string(n), "crater", m.crater, p, {size, 1.2f + Hash01(i, 23), size}, {0, 360 * Hash01(i, 24), 0});
  });
  scatter(t.planet.stoneCount, 40, 0.4f, [&](int n, vec3 p, int i) {
    const float size = 0.25f + 0.6f * Hash01(i, 42) * Hash01(i, 43);
    Part(world, decor, "Stone " + std::to_string(n), "rock", n % 2 ? m.stone1 : m.stone2, p + vec3(0, size * 0.25f, 0),
         {size * 1.3f, size, size * 1.1f}, {0, 360 * Hash01(i, 44), 0});
  });
  return decor;
}

SceneObject* BuildBlock(eng::World& world, SceneObject* parent, const MaterialPtr& material) {
  SceneObject* block = world.CreateObject("Block", parent);
  const vec3 parts[4] = {{-0.25f, 0.5f, 0.25f}, {0.25f, 0.5f, 0.25f}, {-0.25f, 0.5f, -0.25f}, {0.25f, 0.5f, -0.25f}};
  for (int i = 0; i < 4; ++i) Part(world, block, "Part " + std::to_string(i), "box", material, parts[i], {0.47f, 0.97f, 0.47f});
  return block;
}

SceneObject* BuildMine(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  SceneObject* mine = world.CreateObject("Mine");
  mine->tag = "Mine";
  const vec3 holders[2] = {t.planet.holder0, t.planet.holder1};
  for (int h = 0; h < 2; ++h) {
    SceneObject* holder = Child(world, mine, "Holder " + std::to_string(h), holders[h]);
    int n = 0;
    for (float x = t.mine.minPosX; x <= t.mine.maxPosX; x += t.mine.stepX) {
      for (float z = t.mine.minPosZ; z <= t.mine.maxPosZ; z += t.mine.stepZ, ++n) {
        const int r = static_cast<int>(Hash01(n, 100 + h) * 100);
        const MaterialPtr& mat = r >= 100 - t.mine.coalChance ? m.coalBlock
                                 : r >= 100 - t.mine.coalChance - t.mine.ironChance ? m.ironBlock
                                                                                    : m.stoneBlock;
        BuildBlock(world, holder, mat)->SetLocalPosition({x, 0, z});
      }
    }
  }
  return mine;
}

SceneObject* BuildRover(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  const vec3 body = t.rover.bodySize;
  SceneObject* rover = world.CreateObject("Rover");
  rover->tag = "Player";
  rover->SetLocalPosition(t.planet.roverStart + vec3(0, body.y * 0.5f, 0));
  // The collider is the body box; the look is a bevelled shell between the wheels.
  const float bottom = -body.y * 0.5f;
  const float wheelRadius = 0.2f;
  auto shadowMaterial = std::make_shared<eng::Material>("Rover Shadow", vec4(0.1f, 0.05f, 0.05f, 0.22f));
  Part(world, rover, "Shadow", "cylinder", shadowMaterial, {0, bottom + 0.006f, 0}, {body.x * 1.25f, 0.01f, body.z * 1.2f});
  Part(world, rover, "Body", "rover_body", m.roverBody, {0, 0.06f, 0}, {body.x * 0.82f, body.y * 0.72f, body.z * 0.96f});
  Part(world, rover, "Stripe", "box", m.roverTrim, {0, 0.05f, 0}, {body.x * 0.84f, 0.07f, body.z * 0.9f});
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 ? 1 : -1) * body.x * 0.5f, z = (i < 2 ? 1 : -1) * body.z * 0.31f;
    Part(world, rover, "Wheel " + std::to_string(i), "wheel", m.roverWheel, {x, bottom + wheelRadius, z}, {0.18f, wheelRadius * 2, wheelRadius * 2});
  }
  SceneObject* drill = Child(world, rover, "Drill", t.rover.drillPosition);
  AddMesh(drill, "drill", m.roverDrill, {0.34f, 0.34f, 0.5f}, {0, 0, -0.02f});
  Part(world, rover, "Drill Arm", "box", m.roverTrim, {0, t.rover.drillPosition.y - 0.08f, body.z * 0.5f - 0.05f}, {0.3f, 0.16f, 0.3f});
  SceneObject* racks = Child(world, rover, "Racks", {0, 0, 0});
  for (const PileTuning* pile : {&t.rover.coalPile, &t.rover.ironPile}) {
    const vec3 size = vec3(pile->grid.x, 0, pile->grid.z) * pile->itemScale + vec3(pile->grid.x - 1, 0, pile->grid.z - 1) * pile->spacing;
    const vec3 at = pile->position - vec3(0, 0.02f, 0);
    Part(world, racks, "Rack Rail", "box", m.roverTrim, at + vec3(0, 0, size.z * 0.5f + 0.03f), {size.x * 0.9f, 0.06f, 0.04f});
    Part(world, racks, "Rack Rail", "box", m.roverTrim, at - vec3(0, 0, size.z * 0.5f + 0.03f), {size.x * 0.9f, 0.06f, 0.04f});
  }
  Part(world, rover, "Mast", "cylinder", m.roverWheel, {-body.x * 0.36f, 0.45f, -body.z * 0.42f}, {0.05f, 0.4f, 0.05f});
  Part(world, rover, "Beacon", "sphere", m.beacon, {-body.x * 0.36f, 0.68f, -body.z * 0.42f}, vec3(0.13f));
  return rover;
}

SceneObject* BuildBuildingSpots(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  SceneObject* spots = world.CreateObject("Building Spots");
  const struct {
    const char* name;
    vec3 place;
    const MaterialPtr* material;
    float size;
  } pads[] = {
      {"Launch Pad Spot", t.planet.launchPad, &m.launchPad, 5.0f},
      {"Battery Generator Spot", t.planet.batteryGenerator, &m.batteryGenerator, 4.2f},
      {"Module Generator Spot", t.planet.moduleGenerator, &m.moduleGenerator, 4.2f},
      {"Resource Shop Spot", t.planet.resourceShop, &m.resourceShop, 4.0f},
      {"Upgrade Shop Spot", t.planet.upgradeShop, &m.upgradeShop, 4.0f},
      {"Alien Shop Spot", t.planet.alienShop, &m.alienShop, 4.0f},
  };
  for (const auto& pad : pads) {
    SceneObject* spot = Child(world, spots, pad.name, pad.place);
    AddMesh(spot, "pad", *pad.material, {pad.size, 0.12f, pad.size}, {0, 0.06f, 0});
  }
  SceneObject* spawn = Child(world, spots, "Alien Spawn Point", t.planet.alienSpawn);
  AddMesh(spawn, "crater", m.alienShop, {1.6f, 0.5f, 1.6f});
  return spots;
}

SceneObject* BuildCamera(eng::World& world, const PlanetTuning& t, SceneObject* rover) {
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  const CameraRigTuning& rig = t.camera.rigs[0];
  cam->SetPosition(rover->position() + rig.offset);
  cam->LookAt(rover->position());
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->fieldOfView = rig.fieldOfView;
  camera->backgroundColor = t.look.skyBottom;
  auto* sky = cam->AddComponent<eng::SkyGradient>();
  sky->top = t.look.skyTop;
  sky->bottom = t.look.skyBottom;
  sky->middle = (t.look.skyTop + t.look.skyBottom) * 0.5f;
  auto* shake = cam->AddComponent<eng::ImpulseSource>();
  shake->amplitude = t.camera.shakeAmplitude;
  shake->duration = t.camera.shakeDuration;
  if (auto* rigs = world.GetSystem<eng::CameraRigSystem>()) rigs->blendTime = t.camera.blendTime;

  // The rigs by index: 0 follows the rover; the others wait for their targets (the rocket) and
  // are switched on by the camera controller.
  SceneObject* rigRoot = world.CreateObject("Camera Rigs");
  for (std::size_t i = 0; i < t.camera.rigs.size(); ++i) {
    SceneObject* o = world.CreateObject("Rig " + std::to_string(i), rigRoot);
    auto* rig = o->AddComponent<eng::VirtualCamera>();
    rig->follow = rover;
    rig->lookAt = rover;
    rig->followOffset = t.camera.rigs[i].offset;
    rig->fieldOfView = t.camera.rigs[i].fieldOfView;
    rig->damping = i == 0 ? t.camera.damping : 0;
    o->SetActive(i == 0);
  }
  return cam;
}

SceneObject* BuildInterface(eng::World& world, const PlanetTuning& t) {
  SceneObject* canvas = world.CreateObject("Canvas");
  auto* c = canvas->AddComponent<eng::Canvas>();
  c->referenceResolution = {540, 960};
  auto* rt = canvas->AddComponent<eng::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};

  AddText(world, canvas, "Level Label", t.look.levelNames.empty() ? "" : t.look.levelNames[0], 34, {0.5f, 1}, {0, -52}, {320, 56},
          eng::TextAlign::MiddleCenter);
  AddCounter(world, canvas, "Coal Counter", "coal", {0, 1}, {16, -96});
  AddCounter(world, canvas, "Iron Counter", "iron", {0, 1}, {16, -160});
  AddCounter(world, canvas, "Battery Counter", "battery", {0, 1}, {16, -224});
  AddCounter(world, canvas, "Crystal Counter", "crystal", {1, 1}, {-16, -96});

  SceneObject* menu = world.CreateObject("Start Menu", canvas);
  auto* menuRect = menu->AddComponent<eng::RectTransform>();
  menuRect->anchorMin = {0, 0};
  menuRect->anchorMax = {1, 1};
  menuRect->sizeDelta = {0, 0};
  AddText(world, menu, "Tap To Play", "Tap to play", 46, {0.5f, 0.2f}, {0, 0}, {440, 80}, eng::TextAlign::MiddleCenter);

  SceneObject* joystick = AddImage(world, canvas, "Joystick", "joystick_base", {0, 0}, {0, 0},
                                   vec2(t.joystick.baseSize), {1, 1, 1, 0.55f});
  AddImage(world, joystick, "Knob", "knob", {0.5f, 0.5f}, {0, 0}, vec2(t.joystick.knobSize), {1, 1, 1, 0.9f});
  joystick->SetActive(false);  // shown where a drag starts
  return canvas;
}

}  // namespace game
