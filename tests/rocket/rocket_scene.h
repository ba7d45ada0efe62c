#pragma once
// A small planet for the rocket tests, on the game-flow scene (menus, flow managers, rover,
// joystick and tap controller): the rover's inventory with its four piles and a collider, the
// building manager with the launch pad as main building 0, the pad's rocket, counter and stay
// trigger, the tap controls with their bar, a main camera with five rigs, and a pause button in
// the in-game menu. The scene reloads over one store.
#include <gtest/gtest.h>

#include <string>

#include "buildings/building_manager.h"
#include "core/flow_scene.h"
#include "core/trigger_stay_action.h"
#include "engine/camera.h"
#include "engine/camera_rig_system.h"
#include "engine/collider.h"
#include "engine/impulse_source.h"
#include "engine/physics_world.h"
#include "engine/render_data.h"
#include "engine/rigidbody.h"
#include "engine/tween_system.h"
#include "engine/ui.h"
#include "engine/virtual_camera.h"
#include "player/camera_controller.h"
#include "resources/inventory.h"
#include "resources/resource_scene.h"
#include "resources/resource_stored.h"
#include "resources/scale_resource.h"
#include "resources/transition_resource.h"
#include "rocket/build_rocket_trigger.h"
#include "rocket/randomize_rocket_module.h"
#include "rocket/rocket.h"
#include "rocket/rocket_building.h"
#include "rocket/rocket_building_ui.h"
#include "rocket/rocket_module_decoration.h"
#include "rocket/tap_to_boost.h"
#include "rocket/thruster.h"
#include "services/tutorial_manager.h"

namespace test_rocket {

using game::ResourceType;

inline constexpr eng::vec3 kPad{0, 0, -12};

// Thruster effects on a child "Engine": flame, boost, smoke and a trail.
inline game::Thruster* AddThruster(eng::SceneObject& root) {
  eng::SceneObject* engine = root.world().CreateObject("Engine", &root);
  auto* thruster = root.AddComponent<game::Thruster>();
  thruster->thrusterFX = engine->AddComponent<eng::ParticleSystem>();
  thruster->boostFX = engine->AddComponent<eng::ParticleSystem>();
  thruster->smokeFX = engine->AddComponent<eng::ParticleSystem>();
  thruster->trail = engine->AddComponent<eng::TrailRenderer>();
  return thruster;
}

// A rocket module as the module generator makes it: its visual first (unit size), three
// decorations switched off, an engine, and the item and module behaviours.
inline eng::Template ModuleTemplate() {
  return eng::Template("Module", [](eng::SceneObject& root) {
    eng::World& w = root.world();
    w.CreateObject("GFX", &root);
    eng::SceneObject* decorations = w.CreateObject("Decorations", &root);
    for (int i = 0; i < 3; ++i) w.CreateObject("Decoration " + std::to_string(i), decorations)->SetActive(false);
    root.AddComponent<game::ResourceStored>()->type = ResourceType::Module;
    root.AddComponent<game::TransitionResource>()->transitionSpeed = 12;
    root.AddComponent<game::ScaleResource>();
    root.AddComponent<game::RandomizeRocketModule>();
    root.AddComponent<game::RocketModuleDecoration>()->decorationsHolder = decorations;
    AddThruster(root);
  });
}

inline eng::Template CapsuleTemplate() {
  return eng::Template("Capsule", [](eng::SceneObject& root) {
    root.world().CreateObject("GFX", &root);
    root.AddComponent<game::ScaleResource>();
    AddThruster(root);
  });
}

struct TapSettings {
  float totalTime = 2;       // bar seconds, every bar
  float thresholdTime = 0.5f;
  float timerSpeed = 1;
  float firstRoundTimerSpeed = 1;
  float waitTimeBetweenDrops = 1;
};

class RocketTest : public flowtest::FlowTest {
 protected:
  RocketTest() {
    world.AddSystem<eng::PhysicsWorld>(world);
    world.AddSystem<eng::TweenSystem>(world);
    world.AddSystem<eng::CameraRigSystem>(world);
    scene.extra = [this](eng::World& w) { BuildRocketScene(w); };
  }

  // Loads the scene (again) and runs its first frame, in which the progress loads.
  void Load() {
    if (world.sceneCount() == 0) world.AddScene({"Planet", [this](eng::World& w) { scene.Build(w); }});
    world.LoadSceneNow(0);
    world.Frame(kDt);
  }
  // Starts play with a tap outside the interface.
  void StartPlay() { Tap(flowtest::kOffInterface); }
  // One press of the primary pointer at `where`, held for one frame.
  void Press(eng::vec2 where = flowtest::kOffInterface) {
    world.input().PointerDown(where);
    world.Frame(kDt);
    world.input().PointerUp(where);
  }
  void Give(int modules) { inventory().GetStock(ResourceType::Module)->Populate(modules); }
  void DriveOntoPad() { rover().SetPosition(kPad); }
  void DriveAway() { rover().SetPosition(kPad + eng::vec3(30, 0, 0)); }
  // Frames until `done` holds, at most `seconds`; the seconds it took, or -1.
  template <class Fn>
  double RunUntil(Fn done, double seconds) {
    const double start = world.time().realtime;
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
      if (done()) return world.time().realtime - start;
      world.Frame(kDt);
    }
    return done() ? world.time().realtime - start : -1;
  }
  // The tap controls' bar has reached the zone, with room to spare.
  bool BarInZone() const {
    const game::TapToBoost& t = tap();
    return t.isActiveAndEnabled() && t.activeTimer && t.barRatio <= 0.5f * t.thresholdRatio;
  }
  // Waits for the next bar to reach its zone and taps.
  void GoodTap() {
    ASSERT_GE(RunUntil([this] { return BarInZone(); }, 10), 0) << "the bar never reached its zone";
    Press();
  }
  // Four modules on the pad, play started, the rocket launched and the tap controls running.
  void Launch() {
    store.SetInt("RocketModules", modulesRequired);
    Load();
    StartPlay();
    ASSERT_GE(RunUntil([this] { return rocket().launched && tap().started(); }, 3), 0);
  }

  static game::Inventory& inventory() { return *game::Inventory::instance; }
  game::RocketBuilding& building() const { return *pad().GetComponent<game::RocketBuilding>(); }
  static game::BuildingManager& manager() { return *game::BuildingManager::instance; }
  static game::CameraController& cameras() { return *game::CameraController::instance; }
  eng::SceneObject& rover() const { return *game::GameplayLoop::instance->rover; }
  eng::SceneObject& pad() const { return *manager().GetFinishedBuilding(0); }
  game::Rocket& rocket() const { return *building().rocket; }
  game::RocketBuildingUI& counter() const { return *pad().FindChild("Counter")->GetComponent<game::RocketBuildingUI>(); }
  std::string counterText() const { return counter().rocketModulesDisplay->text; }
  game::TapToBoost& tap() const { return *game::GameplayLoop::instance->tapController->GetComponent<game::TapToBoost>(); }
  int moduleStored() const { return store.GetInt("RocketModules", -1); }
  eng::SceneObject* followed() const { return cameras().cameras[0]->GetComponent<eng::VirtualCamera>()->follow.get(); }

  int stage = 7;  // the tutorial stage when none is stored: the launch pad stands from stage 2
  int modulesRequired = 4;
  float transferItemCooldown = 0.1f;
  TapSettings tapSettings;
  int explosions = 0;

 private:
  void BuildRocketScene(eng::World& w) {
    using test_resources::AddPile;
    using test_resources::ItemTemplate;
    using test_resources::PileSettings;
    eng::SceneObject* managers = w.Find("Managers");
    auto* gm = managers->GetComponent<game::GameManager>();
    auto* loop = managers->GetComponent<game::GameplayLoop>();

    // The rover: inventory, piles and a collider for the pad's trigger.
    eng::SceneObject* roverObject = loop->rover.get();
    roverObject->SetPosition(eng::vec3(20, 0, 20));
    auto* inv = roverObject->AddComponent<game::Inventory>();
    eng::Ref<game::Stock>* piles[4] = {&inv->coalStock, &inv->ironStock, &inv->batteryStock, &inv->moduleStock};
    const ResourceType carried[4] = {ResourceType::Coal, ResourceType::Iron, ResourceType::Battery, ResourceType::Module};
    for (int i = 0; i < 4; ++i) {
      PileSettings s;
      s.type = carried[i];
      s.isInventory = true;
      s.dimensions = eng::vec3(2, 4, 1);
      s.item = carried[i] == ResourceType::Module ? ModuleTemplate() : ItemTemplate(carried[i]);
      *piles[i] = AddPile(w, roverObject, std::string(game::ResourceTypeName(carried[i])) + " Pile", s);
    }
    roverObject->AddComponent<eng::SphereCollider>();
    roverObject->AddComponent<eng::Rigidbody>()->SetUseGravity(false);

    // The camera with its rigs.
    eng::SceneObject* camera = w.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<eng::Camera>();
    camera->AddComponent<eng::ImpulseSource>();
    camera->AddComponent<eng::SkyGradient>();
    auto* controller = w.CreateObject("Camera Controller")->AddComponent<game::CameraController>();
    for (int i = 0; i < 5; ++i) {
      eng::SceneObject* rig = w.CreateObject("Rig " + std::to_string(i));
      rig->AddComponent<eng::VirtualCamera>();
      controller->cameras.emplace_back(rig);
    }

    // The buildings: the launch pad is main building 0; the rest stand empty.
    auto* buildings = managers->AddComponent<game::BuildingManager>();
    // The tutorial the buildings follow, with its seven (empty) stage panels.
    auto* tutorial = managers->AddComponent<game::TutorialManager>();
    tutorial->startStage = stage;
    for (int i = 0; i < 7; ++i) {
      eng::SceneObject* panel = w.CreateObject("Tutorial Panel " + std::to_string(i));
      panel->SetActive(false);
      tutorial->tutorialMenus.emplace_back(panel);
    }
    auto group = [&](const char* name) {
      eng::SceneObject* parent = w.CreateObject(name);
      for (int i = 0; i < 3; ++i) w.CreateObject(std::string(name) + " " + std::to_string(i), parent)->SetActive(false);
      return parent;
    };
    buildings->shops = group("Shops");
    buildings->shopBuildingSpots = group("Shop Spots");
    buildings->buildingSpots = group("Building Spots");
    buildings->finishedBuildings = group("Finished Buildings");
    eng::SceneObject* padObject = buildings->finishedBuildings->GetChild(0);
    padObject->name = "Launch Pad";
    padObject->SetPosition(kPad);

    eng::SceneObject* rocketObject = w.CreateObject("Rocket", padObject);
    rocketObject->tag = "Rocket";
    auto* r = rocketObject->AddComponent<game::Rocket>();
    r->modulesRequired = modulesRequired;
    r->acceleration = 2;
    r->maxPosY = 100;
    r->rotationDir = eng::vec3(0, 1, 0);
    r->rotationSpeed = 10;
    r->moduleDroppedForce = eng::vec3(2, 0, 0);
    r->moduleDroppedForceStrength = 3;
    r->moduleDroppedTorque = eng::vec3(0, 0, 1);
    r->moduleDroppedTorqueStrength = 1;

    eng::SceneObject* counterObject = w.CreateObject("Counter", padObject);
    counterObject->SetLocalPosition(eng::vec3(0, 8, 0));
    auto* view = counterObject->AddComponent<game::RocketBuildingUI>();
    view->rocketModulesDisplay = counterObject->AddComponent<eng::Text>();
    view->rocket = r;
    view->canvas = counterObject;
    view->normalScale = eng::vec3(1);
    view->increasedScale = eng::vec3(1.3f);
    view->backToNormalScaleCooldown = 0.5f;

    auto* assembly = padObject->AddComponent<game::RocketBuilding>();
    assembly->rocketHolder = rocketObject;
    assembly->mainCapsuleTemplate = CapsuleTemplate();
    assembly->moduleTemplate = ModuleTemplate();
    assembly->rocket = r;
    assembly->rocketBuildingUI = view;
    view->rocketBuilding = assembly;

    auto* volume = padObject->AddComponent<eng::BoxCollider>();
    volume->SetSize(eng::vec3(4));
    volume->SetTrigger(true);
    auto* transfer = padObject->AddComponent<game::BuildRocketTrigger>();
    transfer->rocketBuilding = assembly;
    transfer->transferItemCooldown = transferItemCooldown;
    auto* stay = padObject->AddComponent<game::TriggerStayAction>();
    stay->collideWithTags = {"Player"};
    stay->action.Subscribe([transfer = eng::Ref<game::BuildRocketTrigger>(transfer)] {
      if (transfer) transfer->GetFromPlayerOverTime();
    });

    // The tap controls, off until the launch.
    eng::SceneObject* controls = loop->tapController.get();
    auto* boost = controls->AddComponent<game::TapToBoost>();
    eng::SceneObject* holder = w.CreateObject("Bar Holder", controls);
    boost->uiHolder = holder;
    auto barImage = [&](const char* name) {
      eng::SceneObject* o = w.CreateObject(name, holder);
      auto* r = o->AddComponent<eng::RectTransform>();
      r->anchorMin = r->anchorMax = eng::vec2(0.5f, 0.1f);
      r->sizeDelta = eng::vec2(60, 300);
      auto* image = o->AddComponent<eng::Image>();
      image->raycastTarget = false;
      image->fillMethod = eng::FillMethod::Horizontal;
      return image;
    };
    boost->bar = barImage("Bar");
    boost->thresholdZone = barImage("Zone");
    boost->minTotalTime = boost->maxTotalTime = tapSettings.totalTime;
    boost->minThresholdTime = boost->maxThresholdTime = tapSettings.thresholdTime;
    boost->minTimerSpeed = boost->maxTimerSpeed = tapSettings.timerSpeed;
    boost->firstRoundTimerSpeed = tapSettings.firstRoundTimerSpeed;
    boost->waitTimeBetweenDrops = tapSettings.waitTimeBetweenDrops;
    boost->uiAnimationTime = 0.2f;
    boost->failRocketTorque = eng::vec3(1, 0, 0);
    boost->failRocketTorqueStrength = 2;
    boost->rocketModuleExplosion = eng::Template("Explosion", [this](eng::SceneObject& root) {
      ++explosions;
      root.AddComponent<eng::ParticleSystem>()->burst = 40;
    });

    // A pause button in the top right corner of the in-game menu.
    eng::SceneObject* pause = w.CreateObject("PauseButton", gm->inGameMenu.get());
    auto* rect = pause->AddComponent<eng::RectTransform>();
    rect->anchorMin = rect->anchorMax = eng::vec2(1);
    rect->pivot = eng::vec2(1);
    rect->sizeDelta = eng::vec2(100);
    pause->AddComponent<eng::Image>();
    pause->AddComponent<eng::Button>()->onClick.Subscribe([gm] { gm->Pause(); });
  }
};

}  // namespace test_rocket
