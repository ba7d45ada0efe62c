// The ground, the hills and the scattered decoration.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/collider.h"
#include "scenes/planet_layers.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec2;
using eng::vec3;
using scene::AddMesh;
using scene::Child;
using scene::MaterialPtr;
using scene::Part;

constexpr float kPi = 3.14159265f;
constexpr int kRimSegments = 32;
constexpr float kBankDepth = 2.2f;
// How far a hill reaches out from its place: the ring's jitter and half the widest hill.
constexpr float kHillReach = 3 + 7.5f;
// How far the camera may be from the rover, and how far one sees when the fog is off.
constexpr float kCameraReach = 15;
constexpr float kSightWithoutFog = 120;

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

float PlainRadius(const PlanetTuning& t) {
  // The hills stand on the plain, and its edge lies in the full fog from wherever the camera follows the rover.
  const float hills = t.planet.hillRingRadius + kHillReach;
  const float sight = t.planet.groundRadius + kCameraReach + (t.look.enableFog ? t.look.fogEnd : kSightWithoutFog);
  return std::max({t.planet.groundRadius, hills, sight});
}

}  // namespace

SceneObject* BuildGround(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  SceneObject* ground = world.CreateObject("Ground");
  ground->SetLayer(layers::kGround);
  const float r = t.planet.groundRadius;
  const float d = r * 2;
  // The ground one drives on is the middle of a plain that runs on under the rim and the hills.
  const float plain = PlainRadius(t) * 2;
  AddMesh(ground, "ground", m.ground, {plain, 0.4f, plain});
  auto* floor = ground->AddComponent<eng::BoxCollider>();
  floor->SetSize({d, 1, d});
  floor->SetCenter({0, -0.5f, 0});
  // A wall along the edge keeps the rover and the items on the disc; a low bank of hills shows it.
  SceneObject* rim = Child(world, ground, "Rim", vec3(0));
  const float length = 2 * kPi * r / kRimSegments * 1.08f;
  for (int i = 0; i < kRimSegments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kRimSegments;
    const vec3 out(std::sin(a), 0, std::cos(a));
    SceneObject* wall = Child(world, rim, "Wall " + std::to_string(i), out * (r + 0.5f) + vec3(0, 1, 0));
    wall->SetLayer(layers::kGround);
    wall->SetLocalEulerAngles({0, a * 180 / kPi, 0});
    wall->AddComponent<eng::BoxCollider>()->SetSize({length, 2, 1});
    Part(world, rim, "Bank " + std::to_string(i), "hill", m.hills, out * (r + kBankDepth * 0.5f) + vec3(0, -0.15f, 0),
         {length * 1.15f, 0.75f + 0.4f * Hash01(i, 7), kBankDepth}, {0, a * 180 / kPi, 0});
  }
  return ground;
}

eng::Template HillsTemplate(const PlanetTuning& tuning, const PlanetMaterials& m) {
  const PlanetTuning::Planet planet = tuning.planet;
  const MaterialPtr hills = m.hills, crater = m.crater;
  return eng::Template("Hills", [planet, hills, crater](SceneObject& root) {
    eng::World& world = root.world();
    for (int i = 0; i < planet.hillCount; ++i) {
      const float a = 2 * kPi * (static_cast<float>(i) + 0.4f * Hash01(i, 1)) / static_cast<float>(std::max(planet.hillCount, 1));
      const bool inner = i % 3 == 1;
      const float r = planet.hillRingRadius * (inner ? 0.9f : 1.0f) + 3 * Hash01(i, 2);
      const float width = (inner ? 4.5f : 7.0f) + 5 * Hash01(i, 3);
      const float height = (inner ? 2.0f : 3.5f) + 4 * Hash01(i, 4);
      Part(world, &root, "Hill " + std::to_string(i), "hill", i % 4 == 0 ? crater : hills, {r * std::sin(a), -0.3f, r * std::cos(a)},
           {width, height, width * (0.8f + 0.4f * Hash01(i, 5))}, {0, 360 * Hash01(i, 6), 0});
    }
  });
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

}  // namespace game
