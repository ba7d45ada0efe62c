#pragma once
// Leads a new player through the first planet in seven stages: mine coal and iron, build the
// launch pad, build the battery generator, make batteries, build the module generator, stock it,
// and put a module on the rocket. Each stage has a panel that pops in, shrinks out of the way
// after a few seconds and pops out when the stage is done; a 3D arrow on the rover points to the
// next place. Other components report the events that complete the stages. The stage reached is
// saved with the progress, and the buildings of that stage stand after a restart.
//
//   stage  completed by                                   when
//   0      MinedCoalAndIronComplete(coal, iron)           coal >= 10 and iron >= 10
//   1      RocketBuildingPlaceComplete()                  the launch pad stands
//   2      BatteryGeneratorComplete()                     the battery generator stands
//   3      CreateBatteriesComplete(batteries)             10 batteries on the rover
//   4      RocketModuleGeneratorComplete()                the module generator stands
//   5      CreateRocketModuleComplete(batteries, iron)    20 batteries and 40 iron in the module generator
//   6      BuildRocketComplete()                          a module went onto the rocket
//   7      the tutorial is complete: the shop spots are shown, and the resource counters
//
// A handler completes its stage only while the current stage is at most that stage and the
// tutorial is enabled. A stage met while the saved progress loads completes once the scene has
// started, so the load and the start-up steps after it see the stored stage.
#include <bitset>
#include <string>
#include <vector>

#include "core/execution_order.h"
#include "core/save_keys.h"
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace game {

class TutorialManager final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = order::kTutorialManager;
  static constexpr int kStages = 7;  // the handlers are written for seven stages (0 to 6)
  static TutorialManager* instance;

  int tutorialLevel = 0;    // the current stage, 0 .. tutorialStages (complete)
  int tutorialStages = 0;   // the number of stage panels, counted when the scene starts
  std::string tutorialStageKey = keys::kTutorialStage.name;
  float nonIntrusiveModeCooldown = 5;  // seconds of game time a panel stays at full size
  float nonIntrusiveScale = 0.7f;      // a panel's scale after that
  float nonIntrusivePosY = 50;         // a panel's anchored y after that (canvas units)
  std::vector<eng::Ref<eng::SceneObject>> tutorialMenus;  // panel i belongs to stage i; each with a RectTransform
  float popUpTime = 0.3f;  // seconds of a panel's pop-in and pop-out
  eng::Ease popUpEase = eng::Ease::InOutSine;  // no overshoot: a pop-out to 0 never mirrors the panel
  eng::Ref<eng::SceneObject> tutorialArrow;        // active exactly while a target is set
  eng::Ref<eng::SceneObject> tutorialArrowTarget;
  std::string playerTag = "Player";
  eng::Ref<eng::SceneObject> player;  // found by playerTag when the scene starts
  eng::Ref<eng::SceneObject> generatorStockArrow;  // marker shown while batteries are to be made (stage 3)
  eng::Ref<eng::SceneObject> launchPadBuildingSpot;
  eng::Ref<eng::SceneObject> batteryGeneratorBuildingSpot;
  eng::Ref<eng::SceneObject> moduleGeneratorBuildingSpot;
  eng::Ref<eng::SceneObject> shops;  // the holder of the three shop building spots
  eng::Ref<eng::SceneObject> mineShowcaseCameraTarget;
  eng::Ref<eng::Text> coalCollectedDisplay;
  eng::Ref<eng::Text> ironCollectedDisplay;
  eng::Ref<eng::Text> batteriesGeneratedDisplay;
  eng::Ref<eng::Text> batteriesInGeneratorDisplay;
  eng::Ref<eng::Text> ironInGeneratorDisplay;
  bool tutorialEnabled = true;  // stages complete, and the mine is showcased, only while set
  // The stage of a player with nothing stored (0: the tutorial from its start). The scene may
  // start a new player further on; a stored stage always wins.
  int startStage = 0;

  void Awake() override;
  // Finds the player, counts the stages and hides the arrow.
  void Start() override;
  // Points the arrow at its target; completes the stages met during the progress load.
  void Update() override;
  void OnDestroy() override;

  // The stored stage (clamped to 0 .. tutorialStages), its arrow and marker; subscribes to the
  // start of play; shows the resource counters of a complete tutorial.
  void Load();
  void Save();
  void ResetProgress();
  // Jumps past the last stage: every panel hidden, all main buildings and the shops shown, the
  // counters shown. Nothing is saved and no step is reported.
  void SkipTutorial();
  // At the start of play: the current stage's panel, unless the tutorial is complete.
  void GameStarted();
  // Reports the step, advances one stage, shows its panel and saves all progress.
  void NextStage();
  // For developers: sets the stage (clamped) and shows its panel.
  void SetStage(int stageIndex);
  bool StagePassed(int stage) const { return stage < tutorialLevel; }
  bool IsComplete() const { return tutorialLevel >= tutorialStages; }
  int TutorialLevel() const { return tutorialLevel; }
  // Sets the arrow's target, or hides the arrow with null.
  void SetTutorialArrowTarget(eng::SceneObject* target);

  // The completion handlers; the counters are written on every call, whatever the stage.
  void MinedCoalAndIronComplete(int coalCount, int ironCount);
  void RocketBuildingPlaceComplete();
  void BatteryGeneratorComplete();
  void CreateBatteriesComplete(int batteryCount);
  void RocketModuleGeneratorComplete();
  void CreateRocketModuleComplete(int batteriesInGenerator, int ironInGenerator);
  void BuildRocketComplete();

 private:
  // Completes `stage` if its guard allows, at once or, during the progress load, after it.
  void Complete(int stage);
  // The saved progress is being loaded: ProgressManager has not finished its load yet.
  bool ProgressLoading() const;
  // The stage's effects, in order: the marker, the advance, then camera, spots and arrow.
  void Perform(int stage);
  void ShowTutorialUI();
  void ShowCurrentStage();
  void StartNonIntrusiveMode(eng::SceneObject* panel);
  void PopIn(eng::SceneObject* spot, const char* what);
  void ShowResourceCounters();
  void ShowGeneratorMarker(bool on);
  eng::SceneObject* Panel(int stage);
  eng::SceneObject* BuildingSpot(int index);
  void Warn(const std::string& what, int bit);

  std::bitset<kStages> pending_;  // stages met during the progress load
  std::bitset<16> warned_;
  bool subscribed_ = false;
  eng::Subscription skipKey_;
};

}  // namespace game
