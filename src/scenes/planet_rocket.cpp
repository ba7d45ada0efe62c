// The rocket: the module and capsule templates with their engines and decorations, the rocket on
// the launch pad with its counter and loading zone, the explosion of a failed flight, the tap
// controls of the flight and the win menu's reward.
#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/trigger_stay_action.h"
#include "core/ui_manager.h"
#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "engine/tween_system.h"
#include "resources/resource_stored.h"
#include "resources/scale_resource.h"
#include "resources/transition_resource.h"
#include "rocket/build_rocket_trigger.h"
#include "rocket/explosion_pieces.h"
#include "rocket/randomize_rocket_module.h"
#include "rocket/rocket.h"
#include "rocket/rocket_building.h"
#include "rocket/rocket_building_ui.h"
#include "rocket/rocket_module_decoration.h"
#include "rocket/tap_to_boost.h"
#include "rocket/thruster.h"
#include "scenes/planet_layers.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec2;
using eng::vec3;
using eng::vec4;
using scene::AddImage;
using scene::AddText;
using scene::Bind;
using scene::Child;
using scene::MaterialPtr;
using scene::Part;

constexpr vec4 kPlate{0.1f, 0.12f, 0.18f, 1};
// Top of the launch ring in the middle of the pad's deck, where the rocket stands.
constexpr float kRingTop = 0.41f;

MaterialPtr Plain(const char* name, vec4 color) { return std::make_shared<eng::Material>(name, color); }

eng::ParticleSystem* AddParticles(SceneObject* o, vec4 color, float rate, int burst, float lifetime, float speed, float size, bool loop) {
  auto* p = o->AddComponent<eng::ParticleSystem>();
  p->color = color;
  p->rate = rate;
  p->burst = burst;
  p->lifetime = lifetime;
  p->speed = speed;
  p->size = size;
  p->loop = loop;
  return p;
}

// An engine at the bottom of a part's visual, pointing down: a looping flame, a burst of boost
// and a puff of smoke at ignition, and a trail that stays in the air behind the part. All off
// until the part's engine starts.
void AddThruster(SceneObject& root, SceneObject* gfx) {
  SceneObject* engine = Child(root.world(), gfx, "Engine", {0, -0.5f, 0});
  engine->SetLocalEulerAngles({180, 0, 0});
  auto* thruster = root.AddComponent<Thruster>();
  thruster->thrusterFX = AddParticles(engine, {1, 0.62f, 0.18f, 0.95f}, 90, 0, 0.35f, 5, 0.45f, true);
  thruster->boostFX = AddParticles(engine, {1, 0.93f, 0.6f, 1}, 0, 50, 0.5f, 7, 0.35f, false);
  thruster->smokeFX = AddParticles(engine, {0.8f, 0.8f, 0.82f, 0.7f}, 30, 0, 1.6f, 2.5f, 0.8f, false);
  auto* trail = engine->AddComponent<eng::TrailRenderer>();
  trail->color = {1, 0.95f, 0.85f, 0.55f};
  trail->time = 1.5f;
  trail->width = 0.6f;
  trail->emitting = false;
  trail->SetEnabled(false);
  thruster->trail = trail;
}

// The alternative looks of a module, in the unit space of its visual; one is switched on when
// the module joins the rocket.
void AddDecorations(eng::World& world, SceneObject* gfx, SceneObject& root) {
  const MaterialPtr dark = Plain("Module Fins", {0.18f, 0.22f, 0.3f, 1});
  const MaterialPtr band = Plain("Module Band", {0.95f, 0.95f, 0.92f, 1});
  const MaterialPtr tank = Plain("Module Tank", {0.7f, 0.74f, 0.8f, 1});
  SceneObject* holder = Child(world, gfx, "Decorations", vec3(0));
  SceneObject* fins = Child(world, holder, "Fins", vec3(0));
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * 90;
    SceneObject* fin = Child(world, fins, "Fin", vec3(0));
    fin->SetLocalEulerAngles({0, a, 0});
    scene::AddMesh(fin, "box", dark, {0.06f, 0.45f, 0.22f}, {0.56f, -0.22f, 0});
  }
  SceneObject* stripes = Child(world, holder, "Stripes", vec3(0));
  for (float y : {-0.18f, 0.18f}) Part(world, stripes, "Stripe", "cylinder", dark, {0, y, 0}, {1.03f, 0.08f, 1.03f});
  SceneObject* tanks = Child(world, holder, "Tanks", vec3(0));
  for (float x : {-0.52f, 0.52f}) {
    Part(world, tanks, "Tank", "cylinder", tank, {x, 0, 0}, {0.22f, 0.62f, 0.22f});
    Part(world, tanks, "Tank Band", "cylinder", band, {x, 0, 0}, {0.24f, 0.06f, 0.24f});
  }
  for (const auto& child : holder->children()) child->SetActive(false);
  root.AddComponent<RocketModuleDecoration>()->decorationsHolder = holder;
}

// A piece of a blown-up stage: a small tumbling box that lands on the ground.
void AddPiece(eng::World& world, SceneObject* parent, vec3 place, vec3 size, const MaterialPtr& material) {
  SceneObject* piece = Part(world, parent, "Piece", "box", material, place, size);
  piece->SetLayer(layers::kRocketPart);
  piece->AddComponent<eng::Rigidbody>()->SetMass(0.5f);
  piece->AddComponent<eng::BoxCollider>()->SetSize(size);
}

eng::Template ExplosionTemplate(const MaterialPtr& module) {
  return eng::Template("Rocket Explosion", [module](SceneObject& root) {
    eng::World& world = root.world();
    const MaterialPtr scorched = Plain("Scorched", {0.2f, 0.19f, 0.2f, 1});
    AddParticles(&root, {1, 0.55f, 0.15f, 1}, 0, 140, 0.9f, 7, 0.6f, false)->Play();
    AddParticles(&root, {1, 0.9f, 0.5f, 1}, 0, 60, 0.5f, 4, 0.9f, false)->Play();
    AddParticles(&root, {0.35f, 0.33f, 0.33f, 0.8f}, 40, 30, 2.2f, 2, 1.2f, false)->Play();
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 0.785f;
      AddPiece(world, &root, {0.6f * std::cos(a), 0.2f * static_cast<float>(i % 3), 0.6f * std::sin(a)},
               i % 2 ? vec3(0.35f, 0.2f, 0.3f) : vec3(0.25f, 0.3f, 0.2f), i % 2 ? module : scorched);
    }
    auto* pieces = root.AddComponent<ExplosionPieces>();
    pieces->force = 4;
    pieces->torque = 0.4f;
  });
}

// The timing game on the tap controls' object, its ranges and times from the tuning.
void AddTapToBoost(SceneObject* controls, const PlanetTuning& t, eng::Image* bar, eng::Image* zone, SceneObject* holder) {
  const auto& r = t.rocket;
  auto* boost = controls->AddComponent<TapToBoost>();
  boost->rocketModuleExplosion = ExplosionTemplate(Plain("Module Piece", {0.94f, 0.53f, 0.23f, 1}));
  boost->failRocketTorqueStrength = glm::length(r.failureTorque);
  boost->failRocketTorque = boost->failRocketTorqueStrength > 0 ? r.failureTorque / boost->failRocketTorqueStrength : vec3(0);
  boost->minTotalTime = r.minTotalTime;
  boost->maxTotalTime = r.maxTotalTime;
  boost->minTimerSpeed = r.minTimerSpeed;
  boost->maxTimerSpeed = r.maxTimerSpeed;
  boost->firstRoundTimerSpeed = r.firstRoundTimerSpeed;
  boost->waitTimeBetweenDrops = r.waitTimeBetweenDrops;
  boost->minThresholdTime = r.minThresholdTime;
  boost->maxThresholdTime = r.maxThresholdTime;
  boost->uiHolder = holder;
  boost->bar = bar;
  boost->thresholdZone = zone;
  boost->uiAnimationTime = r.uiAnimationTime;
}

}  // namespace

eng::Template RocketModuleTemplate(const PlanetTuning& tuning, const PlanetMaterials& m) {
  const PlanetTuning::Items items = tuning.items;
  const PlanetTuning::Rocket rocket = tuning.rocket;
  const MaterialPtr material = m.module;
  return eng::Template("Module Item", [=](SceneObject& root) {
    eng::World& world = root.world();
    // A dropped stage lands on the ground.
    root.SetLayer(layers::kRocketPart);
    // The look is a unit drum: piles shrink it to their item size, the rocket stretches it to the
    // drawn height.
    SceneObject* gfx = Child(world, &root, "GFX", vec3(0));
    scene::AddMesh(gfx, "module", material);
    AddDecorations(world, gfx, root);
    AddThruster(root, gfx);
    root.AddComponent<ResourceStored>()->type = ResourceType::Module;
    auto* transition = root.AddComponent<TransitionResource>();
    transition->transitionSpeed = items.transitionSpeed;
    transition->transitionTime = items.transitionTime;
    root.AddComponent<ScaleResource>();
    auto* height = root.AddComponent<RandomizeRocketModule>();
    height->minHieght = rocket.moduleMinHeight;
    height->maxHeight = rocket.moduleMaxHeight;
  });
}

void BuildLaunchPadRocket(eng::World& world, SceneObject* launchPad, const PlanetTuning& t, const PlanetTemplates& templates) {
  const auto& r = t.rocket;
  const MaterialPtr padMark = Plain("Loading Zone", {0.94f, 0.53f, 0.23f, 1});

  // The rocket stands on the launch ring; a solid column keeps the rover out of it.
  SceneObject* base = Child(world, launchPad, "Rocket Base", {0, kRingTop, 0});
  SceneObject* column = Child(world, launchPad, "Rocket Body", {0, 2, 0});
  column->SetLayer(layers::kGround);
  column->AddComponent<eng::BoxCollider>()->SetSize({2.1f, 4, 2.1f});

  SceneObject* rocketObject = Child(world, base, "Rocket", vec3(0));
  rocketObject->tag = "Rocket";
  rocketObject->SetLayer(layers::kRocketPart);
  auto* rocket = rocketObject->AddComponent<Rocket>();
  rocket->modulesRequired = r.modulesRequired;
  rocket->maxPosY = r.maxPosY;
  rocket->maxSpeed = r.maxSpeed;
  rocket->acceleration = r.acceleration;
  rocket->rotationDir = r.rotationDir;
  rocket->rotationSpeed = r.rotationSpeed;
  rocket->moduleDroppedForce = r.moduleDroppedForce;
  rocket->moduleDroppedForceStrength = glm::length(r.moduleDroppedForce);
  rocket->moduleDroppedTorqueStrength = glm::length(r.moduleDroppedTorque);
  rocket->moduleDroppedTorque = rocket->moduleDroppedTorqueStrength > 0 ? r.moduleDroppedTorque / rocket->moduleDroppedTorqueStrength : vec3(0);

  // The counter over the loading zone, beside the rocket: "2/4".
  SceneObject* counter = scene::AddWorldPanel(world, launchPad, "Counter", {1.75f, 3.2f, 0.9f}, {200, 96});
  eng::Image* plate = AddImage(world, counter, "Plate", "rounded", {0.5f, 0.5f}, {0, 0}, {200, 96}, kPlate);
  AddImage(world, plate->gameObject(), "Icon", "module", {0, 0.5f}, {50, 0}, {64, 64});
  auto* view = counter->AddComponent<RocketBuildingUI>();
  view->rocketModulesDisplay =
      AddText(world, plate->gameObject(), "Count", "", 54, {0, 0.5f}, {136, 0}, {120, 90}, eng::TextAlign::MiddleCenter);
  view->rocket = rocket;
  view->canvas = plate->gameObject();
  view->normalScale = vec3(r.counterNormalScale);
  view->increasedScale = vec3(r.counterIncreasedScale);
  view->backToNormalScaleCooldown = r.counterBackToNormalScaleCooldown;

  auto* assembly = base->AddComponent<RocketBuilding>();
  assembly->rocketHolder = rocketObject;
  assembly->resourceScale = r.resourceScale;
  assembly->mainCapsuleTemplate = eng::Template("Capsule", [height = r.capsuleHeight](SceneObject& root) {
    eng::World& w = root.world();
    SceneObject* gfx = Child(w, &root, "GFX", vec3(0));
    gfx->SetLocalScale({1, height, 1});
    scene::AddMesh(gfx, "capsule", Plain("Capsule", {0.86f, 0.25f, 0.22f, 1}));
    AddThruster(root, gfx);
    root.AddComponent<ScaleResource>();
  });
  assembly->moduleTemplate = templates.moduleItem;
  assembly->rocket = rocket;
  assembly->rocketBuildingUI = view;
  view->rocketBuilding = assembly;

  // The loading zone beside the rocket: standing in it hands the rover's modules over, one per
  // cooldown.
  const vec3 zonePlace{1.75f, 0, 0}, zoneSize{1.5f, 1, 2.4f};
  Part(world, launchPad, "Loading Zone Mark", "drop_zone", padMark, zonePlace + vec3(0, 0.1f, 0), zoneSize);
  SceneObject* zone = scene::AddZone(world, launchPad, "Loading Zone", zonePlace, zoneSize);
  auto* transfer = zone->AddComponent<BuildRocketTrigger>();
  transfer->rocketBuilding = assembly;
  transfer->transferItemCooldown = r.padTransferCooldown;
  Bind(scene::AddRoverAction<TriggerStayAction>(zone)->action, transfer, [](BuildRocketTrigger& b) { b.GetFromPlayerOverTime(); },
       "the launch pad's loading");
}

SceneObject* BuildTapControls(eng::World& world, const PlanetTuning& t, SceneObject* canvas) {
  SceneObject* controls = scene::AddPanel(world, canvas, "Tap Controls");
  SceneObject* holder = world.CreateObject("Bar Holder", controls);
  scene::AddRect(holder, {0.5f, 0.16f}, {0, 0}, {440, 170});
  eng::Text* hint = AddText(world, holder, "Hint", "TAP!", 60, {0.5f, 1}, {0, -40}, {300, 80}, eng::TextAlign::MiddleCenter,
                            {1, 0.93f, 0.55f, 1});
  AddImage(world, holder, "Back", "rounded", {0.5f, 0}, {0, 50}, {440, 72}, {0.04f, 0.05f, 0.1f, 0.85f})->raycastTarget = false;
  // The bar drains towards the left, where the zone waits: a tap counts once the bar is in it.
  auto addFill = [&](const char* name, vec4 color) {
    eng::Image* image = AddImage(world, holder, name, "", {0.5f, 0}, {0, 50}, {412, 44}, color);
    image->fillMethod = eng::FillMethod::Horizontal;
    image->fillOrigin = 0;
    image->raycastTarget = false;
    return image;
  };
  eng::Image* bar = addFill("Bar", {0.98f, 0.6f, 0.22f, 1});
  eng::Image* zone = addFill("Zone", {0.3f, 0.9f, 0.45f, 0.9f});
  hint->raycastTarget = false;
  if (auto* tweens = world.GetSystem<eng::TweenSystem>())
    tweens->Scale(hint->gameObject(), 1.15f, 0.35f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  AddTapToBoost(controls, t, bar, zone, holder);
  controls->SetActive(false);
  return controls;
}

void WireRocketFlow(GameManager* gm, UIManager* ui, LevelManager* level) {
  // The reward of a won planet is the next one: the menu names it.
  eng::Ref<LevelManager> levels(level);
  Bind(gm->winEvent, ui, [levels](UIManager& u) {
    if (levels) u.SetWinReward("Next planet: " + levels->LevelName(levels->GetCurrentLevel() + 1));
  }, "the win menu's reward");
}

}  // namespace game
