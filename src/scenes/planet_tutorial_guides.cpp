// The tutorial's guides in the world: the arrow on the ground in front of the rover that points
// to the next place to go, and the bobbing marker over the battery generator's coal zone while the
// first batteries are to be made.
#include <memory>

#include "buildings/building_manager.h"
#include "player/up_down_motion.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"
#include "services/tutorial_manager.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using eng::vec4;

constexpr vec4 kGuide{1.0f, 0.82f, 0.22f, 1};
constexpr float kArrowAhead = 1.5f;   // from the rover's centre to the arrow's, along the way to go
constexpr float kMarkerHeight = 2.2f;  // the marker tip 1.6 above the zone, under the generator's panel

}  // namespace

void BuildTutorialGuides(eng::World& world, TutorialManager* tutorial, const BuildingManager* buildings,
                         const PlanetTuning& t) {
  auto material = std::make_shared<eng::Material>("Tutorial Guide", kGuide);
  // The tutorial places the arrow at the rover's centre each frame, turned to the target; the
  // mesh lies ahead of that point, just above the ground.
  SceneObject* arrow = world.CreateObject("Tutorial Arrow");
  scene::AddMesh(arrow, "guide_arrow", material, {0.7f, 0.05f, 0.8f}, {0, 0.08f - t.rover.bodySize.y * 0.5f, kArrowAhead});
  arrow->SetActive(false);
  tutorial->tutorialArrow = arrow;

  const SceneObject* generator = buildings ? buildings->GetFinishedBuilding(1) : nullptr;
  const SceneObject* zone = generator ? generator->FindChild("Coal Input Zone") : nullptr;
  if (!zone) return;
  SceneObject* marker = world.CreateObject("Generator Marker");
  marker->SetPosition({zone->position().x, kMarkerHeight, zone->position().z});
  // It bobs gently while it shows.
  SceneObject* bob = world.CreateObject("Bob", marker);
  auto* motion = bob->AddComponent<UpDownMotion>();
  motion->motionSpeed = 0.5f;
  motion->motionOffset = 0.14f;
  motion->StartMotion();
  scene::Part(world, bob, "Head", "cone", material, {0, -0.35f, 0}, {0.6f, 0.5f, 0.6f}, {180, 0, 0});
  scene::Part(world, bob, "Shaft", "cylinder", material, {0, 0.2f, 0}, {0.25f, 0.6f, 0.25f});
  marker->SetActive(false);
  tutorial->generatorStockArrow = marker;
}

}  // namespace game
