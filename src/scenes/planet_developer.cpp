// The makers' controls: the presentation set-up, present only with the developer keys on.
#include "buildings/upgrade_shop.h"
#include "engine/input.h"
#include "engine/log.h"
#include "mining/mining_difficulty_manager.h"
#include "rocket/rocket_building.h"
#include "scenes/planet_scene.h"
#include "services/creative_setup_controls.h"
#include "services/tutorial_manager.h"

namespace game {

// Copies the creative tuning and the scene's references onto one new CreativeSetupControls object.
// The tutorial, shop, rocket and mining managers are looked up in the world as it stands, so they
// must exist before this call.
void BuildDeveloperControls(eng::World& world, const PlanetTuning& t, const PlanetInterface& ui) {
  if (!world.input().developerKeys()) {
    // Without developer keys no controls object is created; the warning appears only when the
    // tuning asked for the set-up.
    if (t.creative.setup) eng::log::Warning("creative.setup needs the developer controls (--dev); the scene starts as usual");
    return;
  }
  auto* controls = world.CreateObject("Creative Setup")->AddComponent<CreativeSetupControls>();
  const PlanetTuning::Creative& c = t.creative;
  // The component is added even when setup is false; this flag carries the choice to it.
  controls->makeCreatves = c.setup;
  controls->skipTutorial = c.skipTutorial;
  controls->showJoystickGraphics = c.showJoystick;
  controls->chanceToGetResource = c.chanceToGetResource;
  controls->zoomInOnPlayer = c.zoomInOnPlayer;
  controls->defaultFOV = c.defaultFOV;
  controls->zoomedFOV = c.zoomedFOV;
  controls->onlyBuildingSpots = c.onlyBuildingSpots;
  controls->onlyGenerators = c.onlyGenerators;
  controls->hideUI = c.hideUI;
  controls->amount = c.amount;

  // With no tutorial in the world, all three tutorial fields keep their defaults.
  if (auto* tutorial = world.FindObjectOfType<TutorialManager>(true)) {
    controls->tutorialManager = tutorial;
    controls->tutorialUI = tutorial->tutorialMenus;
    controls->tutorialArrow = tutorial->tutorialArrow;
  }
  controls->joystick = ui.joystick;
  if (ui.levelLabel) controls->levelNameDisplay = ui.levelLabel->gameObject();
  // Counters go in first, in interface order, and the crystal counter last: three counters plus
  // crystals give four entries.
  for (const ResourceUI& counter : ui.counters) controls->resourceUI.push_back(counter.uiReference);
  if (ui.crystalCounter) controls->resourceUI.emplace_back(ui.crystalCounter);
  controls->upgradesShop = world.FindObjectOfType<UpgradeShop>(true);
  controls->rocketBuilding = world.FindObjectOfType<RocketBuilding>(true);
  controls->miningDifficultyManager = world.FindObjectOfType<MiningDifficultyManager>(true);
}

}  // namespace game
