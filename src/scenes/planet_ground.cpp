// The ground, the hills and the scattered decoration.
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

}  // namespace

SceneObject* BuildGround(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m) {
  SceneObject* ground = world.CreateObject("Ground");
  ground->SetLayer(layers::kGround);
  const float r = t.planet.groundRadius;
  const float d = r * 2;
  AddMesh(ground, "ground", m.ground, {d, 0.4f, d});
  auto* floor = ground->AddComponent<eng::BoxCollider>();
  floor->SetSize({d, 1, d});
  floor->SetCenter({0, -0.5f, 0});
  // The planet falls away below the rim, so the edge never shows the sky under the ground.
  Part(world, ground, "Underside", "cone", m.hills, {0, -0.2f - d * 0.2f, 0}, {d * 1.02f, d * 0.4f, d * 1.02f}, {180, 0, 0});
  // An invisible wall along the edge keeps the rover and the items on the disc.
  SceneObject* rim = Child(world, ground, "Rim", vec3(0));
  const float length = 2 * kPi * r / kRimSegments * 1.08f;
  for (int i = 0; i < kRimSegments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kRimSegments;
    SceneObject* wall = Child(world, rim, "Wall " + std::to_string(i), {(r + 0.5f) * std::sin(a), 1, (r + 0.5f) * std::cos(a)});
    wall->SetLayer(layers::kGround);
    wall->SetLocalEulerAngles({0, a * 180 / kPi, 0});
    wall->AddComponent<eng::BoxCollider>()->SetSize({length, 2, 1});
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
