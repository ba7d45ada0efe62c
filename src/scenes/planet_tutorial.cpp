// The tutorial: its seven stage panels at the bottom of the in-game screen, each with a short
// text and the counters of its stage, and the point the camera showcases when the first stage
// begins. Until the tutorial is complete it keeps the resource counters hidden.
#include "buildings/building_manager.h"
#include "engine/ui.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"
#include "services/tutorial_manager.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec2;
using eng::vec4;
using scene::AddImage;
using scene::AddText;

constexpr vec4 kPlate{0.08f, 0.1f, 0.16f, 0.72f};
constexpr vec2 kPanelSize{460, 120};
constexpr float kPanelY = 150;  // above the bottom edge, until it shrinks to nonIntrusivePosY

// One counter of a stage. The member pointer says which of TutorialManager's text fields receives
// the label, so the table can name a field before a manager exists. A null icon marks an unused
// slot.
struct Counter {
  const char* icon;
  eng::Ref<eng::Text> TutorialManager::*label;
  int goal;
};

// Counters fill from slot 0: a stage whose first icon is null is laid out as having none, and slot
// 1 decides only whether two stand side by side.
struct Stage {
  const char* text;
  Counter counters[2];
};

}  // namespace

// With null buildings the spots and shops stay unset, but the panels and guides are still built.
TutorialManager* BuildTutorial(eng::World& world, const PlanetTuning& t, const PlanetInterface& ui,
                               const BuildingManager* buildings) {
  SceneObject* root = world.CreateObject("Tutorial");
  auto* tutorial = root->AddComponent<TutorialManager>();
  tutorial->startStage = t.tutorial.stage;
  tutorial->popUpTime = t.tutorial.popUpTime;
  if (buildings) {
    // The indices follow the building manager's order: 0 launch pad, 1 battery generator, 2 module
    // generator.
    tutorial->launchPadBuildingSpot = buildings->GetBuildingSpot(0);
    tutorial->batteryGeneratorBuildingSpot = buildings->GetBuildingSpot(1);
    tutorial->moduleGeneratorBuildingSpot = buildings->GetBuildingSpot(2);
    tutorial->shops = buildings->shopBuildingSpots;
  }
  tutorial->mineShowcaseCameraTarget = scene::Child(world, root, "Mine Showcase", t.tutorial.showcaseTarget);

  // A panel's place in this table is its stage number. Empty braces leave the icons null, which
  // marks stages without counters. The goals here only make the starting text, such as "0/10".
  const Stage stages[TutorialManager::kStages] = {
      {"Drill the rocks for coal and iron",
       {{"coal", &TutorialManager::coalCollectedDisplay, 10}, {"iron", &TutorialManager::ironCollectedDisplay, 10}}},
      {"Build the launch pad", {}},
      {"Build the battery generator", {}},
      {"Bring coal to the generator and collect batteries", {{"battery", &TutorialManager::batteriesGeneratedDisplay, 10}, {}}},
      {"Build the module generator", {}},
      {"Fill the module generator with batteries and iron",
       {{"battery", &TutorialManager::batteriesInGeneratorDisplay, 20}, {"iron", &TutorialManager::ironInGeneratorDisplay, 40}}},
      {"Drive a rocket module onto the launch pad", {}},
  };
  for (int i = 0; i < TutorialManager::kStages; ++i) {
    const Stage& s = stages[i];
    const bool counted = s.counters[0].icon != nullptr;
    eng::Image* plate = AddImage(world, ui.inGameMenu, "Tutorial Stage " + std::to_string(i), "rounded", {0.5f, 0}, {0, kPanelY},
                                 kPanelSize, kPlate, {0.5f, 0});
    // The plate and icons let touches pass, so the panel does not block input beneath it.
    plate->raycastTarget = false;
    SceneObject* panel = plate->gameObject();
    AddText(world, panel, "Text", s.text, 28, {0.5f, 1}, {0, counted ? -34.0f : -60.0f}, {440, 56}, eng::TextAlign::MiddleCenter);
    for (int c = 0; c < 2; ++c) {
      if (!s.counters[c].icon) continue;
      // A lone counter is centred at 0. A pair sits at -90 and 90, which puts the icons at -140
      // and 40 and the texts at -70 and 110.
      const float x = s.counters[1].icon ? (c == 0 ? -90.0f : 90.0f) : 0.0f;
      AddImage(world, panel, "Icon", s.counters[c].icon, {0.5f, 0}, {x - 50, 34}, {40, 40})->raycastTarget = false;
      // Stores the new text in the manager's field that the table entry names.
      tutorial->*(s.counters[c].label) =
          AddText(world, panel, "Count", "0/" + std::to_string(s.counters[c].goal), 30, {0.5f, 0}, {x + 20, 34}, {100, 44}, eng::TextAlign::MiddleLeft);
    }
    // Every panel starts hidden and joins the list in stage order, so its index there equals its
    // stage.
    panel->SetActive(false);
    tutorial->tutorialMenus.emplace_back(panel);
  }
  BuildTutorialGuides(world, tutorial, buildings, t);
  return tutorial;
}

}  // namespace game
