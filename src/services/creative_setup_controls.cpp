/*
 * Applies a set of scene switches for filming by pushing each stored option into the manager or
 * scene object that owns it. Start runs the whole batch through SetupAll when `makeCreatves` is
 * set, while Update listens for Space whether or not that flag is set. Each step stands alone and
 * does nothing when its target is missing. ResetProgress and AddRocketModule are not in the batch
 * and must be called separately.
 */
#include "services/creative_setup_controls.h"

#include <string>

#include "buildings/building_manager.h"
#include "buildings/upgrade_shop.h"
#include "core/instance.h"
#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"
#include "mining/block.h"
#include "mining/mining_difficulty_manager.h"
#include "player/camera_controller.h"
#include "rocket/rocket_building.h"
#include "services/tutorial_manager.h"

namespace game {

CreativeSetupControls* CreativeSetupControls::instance = nullptr;

void CreativeSetupControls::Awake() { instance = this; }

void CreativeSetupControls::OnDestroy() {
  // Only the registered object clears the pointer, so destroying an older copy leaves a newer one
  // reachable.
  if (instance == this) instance = nullptr;
}

void CreativeSetupControls::Start() {
  if (makeCreatves) SetupAll();
}

void CreativeSetupControls::Update() {
  if (world().input().GetDeveloperKeyDown("space")) SetupMiningDifficulty();
}

void CreativeSetupControls::SkipTutorial() {
  // Written in both directions: with `skipTutorial` false the tutorial is switched on, and the
  // panels and arrow are left as they are.
  if (TutorialManager* tutorial = tutorialManager.get()) tutorial->tutorialEnabled = !skipTutorial;
  if (!skipTutorial) return;
  if (eng::SceneObject* arrow = tutorialArrow.get()) arrow->SetActive(false);
  for (const auto& panel : tutorialUI)
    if (eng::SceneObject* p = panel.get()) p->SetActive(false);
}

void CreativeSetupControls::SetupBuildings() {
  BuildingManager* buildings = Instance<BuildingManager>("the creative set-up shows no buildings");
  if (!buildings) return;
  // The spots flag wins when both flags are set; with neither, everything is shown.
  if (onlyBuildingSpots)
    buildings->ShowOnlyBuildingSpots();
  else if (onlyGenerators)
    buildings->ShowOnlyGenerators();
  else
    buildings->ShowEverything();
}

void CreativeSetupControls::SetupJoystick() {
  if (eng::SceneObject* j = joystick.get()) j->SetActive(showJoystickGraphics);
}

void CreativeSetupControls::SetupFOV() {
  if (CameraController* camera = Instance<CameraController>("the creative set-up leaves the camera's view as it is"))
    camera->SetFOV(zoomInOnPlayer ? zoomedFOV : defaultFOV);
}

void CreativeSetupControls::SetupUI() {
  if (eng::SceneObject* name = levelNameDisplay.get()) name->SetActive(!hideUI);
  for (const auto& counter : resourceUI)
    if (eng::SceneObject* c = counter.get()) c->SetActive(!hideUI);
}

void CreativeSetupControls::SetupBlocks() {
  // An empty list means a walk over every object of the scene; a filled list limits the change to
  // its own blocks, and entries whose block is gone are passed over.
  if (blocks.empty()) {
    world().ForEachObject([this](eng::SceneObject& o) {
      if (Block* block = o.GetComponent<Block>()) block->SetChanceToGetResource(chanceToGetResource);
    });
    return;
  }
  for (const auto& b : blocks)
    if (Block* block = b.get()) block->SetChanceToGetResource(chanceToGetResource);
}

void CreativeSetupControls::ResetUpgrades() {
  if (UpgradeShop* shop = upgradesShop.get()) {
    shop->ResetProgress();
    shop->Save();
  }
}

void CreativeSetupControls::ResetProgress() {
  if (ProgressManager* progress = Instance<ProgressManager>("the creative set-up resets nothing")) {
    progress->ResetProgress();
    progress->ResetLevelCompletely();
  }
}

void CreativeSetupControls::SetMoney() {
  MoneyManager* wallet = Instance<MoneyManager>("the creative set-up sets no money");
  if (!wallet) return;
  // ChangeMoney takes a difference, so the balance is first taken away and the wanted amount then
  // added: a wallet of 320 gets -320 and then +500. The log reads the balance back from the wallet
  // instead of repeating `amount`.
  wallet->ChangeMoney(-wallet->Money());
  wallet->ChangeMoney(amount);
  eng::log::Info("Money set to " + std::to_string(wallet->Money()));
}

void CreativeSetupControls::AddRocketModule() {
  if (RocketBuilding* rocket = rocketBuilding.get()) rocket->CreateRocket();
}

void CreativeSetupControls::SetupMiningDifficulty() {
  MiningDifficultyManager* difficulty = miningDifficultyManager.get();
  if (!difficulty) return;
  // Any level other than 0 goes back to 0, so a level of 3 becomes 0 on the first press and 5 on
  // the second.
  const int level = difficulty->DifficultyLevel() != 0 ? 0 : 5;
  difficulty->SetDifficultyLevel(level);
  eng::log::Info("Mining Difficulty = " + std::to_string(level));
}

void CreativeSetupControls::SetupAll() {
  SkipTutorial();
  SetupJoystick();
  SetupBlocks();
  SetupFOV();
  SetupUI();
  SetupBuildings();
  ResetUpgrades();
  SetMoney();
}

}  // namespace game
