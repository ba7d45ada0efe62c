#pragma once
// The makers' presentation set-up: puts the scene into a prepared state for filming (tutorial
// off, buildings shown, camera zoomed on the rover, interface hidden, money set) when the scene
// starts with `makeCreatves` set, and switches the mining difficulty between 0 and 5 on the
// Space key. The scene adds it only when the developer keys are on.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class Block;
class MiningDifficultyManager;
class RocketBuilding;
class TutorialManager;
class UpgradeShop;

class CreativeSetupControls final : public eng::Component {
 public:
  static CreativeSetupControls* instance;

  bool skipTutorial = false;
  eng::Ref<TutorialManager> tutorialManager;
  std::vector<eng::Ref<eng::SceneObject>> tutorialUI;  // the tutorial's stage panels
  eng::Ref<eng::SceneObject> tutorialArrow;
  bool showJoystickGraphics = true;
  eng::Ref<eng::SceneObject> joystick;
  int chanceToGetResource = 0;
  // The blocks whose resource chance is set; empty means every block of the scene when the set-up
  // runs, since the mine's blocks are laid out at run time.
  std::vector<eng::Ref<Block>> blocks;
  bool zoomInOnPlayer = false;
  float defaultFOV = 90, zoomedFOV = 50;
  bool onlyBuildingSpots = false, onlyGenerators = false;
  bool hideUI = false;
  eng::Ref<eng::SceneObject> levelNameDisplay;
  std::vector<eng::Ref<eng::SceneObject>> resourceUI;
  eng::Ref<UpgradeShop> upgradesShop;
  int amount = 500;
  eng::Ref<RocketBuilding> rocketBuilding;
  eng::Ref<MiningDifficultyManager> miningDifficultyManager;
  bool makeCreatves = false;

  void SkipTutorial();
  void SetupBuildings();
  void SetupJoystick();
  void SetupFOV();
  void SetupUI();
  void SetupBlocks();
  void ResetUpgrades();
  void ResetProgress();
  void SetMoney();
  void AddRocketModule();
  void SetupMiningDifficulty();
  void SetupAll();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
