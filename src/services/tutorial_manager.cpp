/*
 * Drives the tutorial as a counter, `tutorialLevel`, that game events push forward. A completion
 * handler calls Complete, which refuses passed stages, parks those met during the progress load in
 * `pending_` and sends the rest to Perform. Perform advances through NextStage, which swaps the
 * panels and saves, and then sets up the camera, spots and arrow for the new stage. Start has to
 * run before Load, because Load clamps the stored stage to the panel count taken there.
 */
#include "services/tutorial_manager.h"

#include <algorithm>

#include "buildings/building_manager.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/progress_manager.h"
#include "core/save_load_manager.h"
#include "core/saved_places.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "player/camera_controller.h"
#include "resources/inventory.h"
#include "services/analytics_manager.h"

namespace game {

TutorialManager* TutorialManager::instance = nullptr;

namespace {

constexpr float kShrinkSeconds = 0.1f;
constexpr float kSpotPopSeconds = 0.5f;
constexpr float kArrowLift = 0.05f;

// The warnings given once per scene.
enum WarnBit {
  kNoTweens,
  kNoArrow,
  kNoPanel,
  kStageCount,
};

// "7/10": the count held to 0..goal, then the goal.
void WriteCounter(eng::Text* label, int count, int goal) {
  if (label) label->text = std::to_string(std::clamp(count, 0, goal)) + "/" + std::to_string(goal);
}

}  // namespace

void TutorialManager::Awake() {
  instance = this;
  // The stage carries over to the next level: no part in its clearing.
  SavedPlaces::Register(progress::Place::Tutorial, this,
                        {.load = [this] { Load(); },
                         .save = [this] { Save(); },
                         .resetProgress = [this] { ResetProgress(); },
                         .resetLevel = {}});
}

void TutorialManager::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The registered callbacks hold a raw `this`, so they must not outlive the component.
  SavedPlaces::Unregister(this);
  skipKey_.Cancel();
}

void TutorialManager::Warn(const std::string& what, int bit) {
  // One bit covers a whole kind of warning, so a missing panel for stage 2 is not logged if stage
  // 1 already reported one.
  if (warned_[static_cast<std::size_t>(bit)]) return;
  warned_[static_cast<std::size_t>(bit)] = true;
  eng::log::Warning(what, eng::LogAudience::Developer);
}

void TutorialManager::Start() {
  player = world().FindWithTag(playerTag);
  tutorialStages = static_cast<int>(tutorialMenus.size());
  if (tutorialStages != kStages)
    Warn("the tutorial has " + std::to_string(tutorialStages) + " stage panels; its stages are written for " +
             std::to_string(kStages),
         kStageCount);
  // The arrow starts hidden; Load turns it on again if the stored stage has a place to point to.
  SetTutorialArrowTarget(nullptr);
  if (ProgressManager* progress = ProgressManager::instance)
    skipKey_ = eng::Subscription(*progress, progress->skipTutorialKeyEvent, [this] { SkipTutorial(); });
}

void TutorialManager::Load() {
  int stored = startStage;
  if (SaveLoadManager* store = Instance<SaveLoadManager>("the tutorial stage is not loaded or saved"))
    stored = store->LoadInt(tutorialStageKey, startStage);
  // With seven panels a stored 9 becomes 7, which counts as complete, and a stored -1 becomes 0.
  tutorialLevel = std::clamp(stored, 0, tutorialStages);
  if (tutorialLevel != stored)
    eng::log::Warning("the stored tutorial stage " + std::to_string(stored) + " is outside 0.." + std::to_string(tutorialStages) +
                      "; stage " + std::to_string(tutorialLevel) + " is loaded");

  // Load may run more than once, and a second subscription would show the panel twice. The flag is
  // set only after a successful subscription, so a later Load can try again.
  if (!subscribed_) {
    if (GameManager* gm = Instance<GameManager>("the tutorial panels are not shown at the start of play")) {
      // The callback holds a checked reference, so a start of play after this component is gone
      // does nothing.
      gm->GetStartGameEvent().Subscribe([self = eng::Ref<TutorialManager>(this)] {
        if (self) self->GameStarted();
      });
      subscribed_ = true;
    }
  }

  // Stages 1, 2 and 4 are the ones that wait for a building. These targets must match those
  // Perform sets on entering the same stages, or the arrow would point elsewhere after a restart.
  switch (tutorialLevel) {
    case 1: SetTutorialArrowTarget(BuildingSpot(0)); break;
    case 2: SetTutorialArrowTarget(BuildingSpot(1)); break;
    case 4: SetTutorialArrowTarget(BuildingSpot(2)); break;
    default: SetTutorialArrowTarget(nullptr); break;
  }
  // The marker stands while batteries are to be made, after a restart too.
  if (generatorStockArrow) generatorStockArrow->SetActive(tutorialLevel == 3);
  if (IsComplete()) ShowResourceCounters();
}

void TutorialManager::Save() {
  if (SaveLoadManager* store = Instance<SaveLoadManager>("the tutorial stage is not loaded or saved"))
    store->Save(tutorialStageKey, tutorialLevel);
}

// Changes only the number; panels, arrow and marker stay as they are until something refreshes
// them.
void TutorialManager::ResetProgress() { tutorialLevel = 0; }

void TutorialManager::SkipTutorial() {
  // Set first, so that ShowTutorialUI only pops out the last panel and ShowCurrentStage, finding
  // the tutorial complete, opens no other.
  tutorialLevel = tutorialStages;
  ShowTutorialUI();
  for (const auto& panel : tutorialMenus)
    if (panel) panel->SetActive(false);
  if (BuildingManager* buildings = Instance<BuildingManager>("the tutorial's buildings are not shown"))
    buildings->SkipTutorial();
  ShowResourceCounters();
}

void TutorialManager::GameStarted() {
  if (!IsComplete()) ShowTutorialUI();
}

void TutorialManager::NextStage() {
  // The advance comes before the report and the save, so both carry the new stage: finishing stage
  // 0 reports step 1.
  ++tutorialLevel;
  if (AnalyticsManager* analytics = Instance<AnalyticsManager>("the tutorial steps are not reported"))
    analytics->SendTutorial("Tutorial step: " + std::to_string(tutorialLevel));
  ShowTutorialUI();
  if (ProgressManager* progress = Instance<ProgressManager>("the tutorial stage is not saved as it advances")) progress->Save();
}

void TutorialManager::SetStage(int stageIndex) {
  // Moves the number and the panel only; the arrow, the marker and the building spots are not
  // adjusted.
  tutorialLevel = std::clamp(stageIndex, 0, tutorialStages);
  ShowTutorialUI();
}

void TutorialManager::SetTutorialArrowTarget(eng::SceneObject* target) {
  tutorialArrowTarget = target;
  if (tutorialArrow)
    tutorialArrow->SetActive(target != nullptr);
  else if (target)
    Warn("the tutorial has no arrow object; the way to the next place is not shown", kNoArrow);
}

void TutorialManager::Update() {
  // The set is copied and cleared before any stage completes, and the stages run in ascending
  // order. With 0 and 1 both waiting at level 0, stage 0 raises the level to 1 and stage 1 then
  // raises it to 2. In the opposite order the level would already be 1 when stage 0 came up, and
  // the guard would refuse it.
  if (pending_.any() && !ProgressLoading()) {
    const std::bitset<kStages> met = pending_;
    pending_.reset();
    for (int stage = 0; stage < kStages; ++stage)
      if (met[static_cast<std::size_t>(stage)]) Complete(stage);
  }

  eng::SceneObject* arrow = tutorialArrow.get();
  if (!arrow) return;
  const eng::SceneObject* target = tutorialArrowTarget.get();
  // A target removed from the scene takes the arrow with it.
  if (!target) {
    if (arrow->activeSelf()) arrow->SetActive(false);
    return;
  }
  const eng::SceneObject* rover = player.get();
  if (!rover) return;
  // The arrow sits just above the rover and is turned along the line from rover to target,
  // recomputed each frame because either may move.
  arrow->SetRotation(eng::LookRotation(target->position() - rover->position()));
  arrow->SetPosition(rover->position() + eng::vec3(0, kArrowLift, 0));
}

// ---- Stages

void TutorialManager::MinedCoalAndIronComplete(int coalCount, int ironCount) {
  WriteCounter(coalCollectedDisplay.get(), coalCount, 10);
  WriteCounter(ironCollectedDisplay.get(), ironCount, 10);
  // Both goals must be met in the same call: 12 coal and 9 iron show 10/10 and 9/10 and complete
  // nothing.
  if (coalCount >= 10 && ironCount >= 10) Complete(0);
}

void TutorialManager::RocketBuildingPlaceComplete() { Complete(1); }

void TutorialManager::BatteryGeneratorComplete() { Complete(2); }

void TutorialManager::CreateBatteriesComplete(int batteryCount) {
  WriteCounter(batteriesGeneratedDisplay.get(), batteryCount, 10);
  if (batteryCount >= 10) Complete(3);
}

void TutorialManager::RocketModuleGeneratorComplete() { Complete(4); }

void TutorialManager::CreateRocketModuleComplete(int batteriesInGenerator, int ironInGenerator) {
  WriteCounter(batteriesInGeneratorDisplay.get(), batteriesInGenerator, 20);
  WriteCounter(ironInGeneratorDisplay.get(), ironInGenerator, 40);
  if (ironInGenerator >= 40 && batteriesInGenerator >= 20) Complete(5);
}

void TutorialManager::BuildRocketComplete() { Complete(6); }

void TutorialManager::Complete(int stage) {
  // Handlers may report the same event repeatedly; once the level has moved past the stage,
  // further reports end here.
  if (!tutorialEnabled || tutorialLevel > stage) return;
  // The saved state may meet a stage while it loads (carried items join the rover, a generator's
  // piles fill): the stage then completes in the first frame, once every start-up step has run.
  if (ProgressLoading()) {
    // One bit per stage, so repeated reports during the load count once. Update sends the stage
    // through Complete again, which tests the guard a second time.
    pending_[static_cast<std::size_t>(stage)] = true;
    return;
  }
  Perform(stage);
}

bool TutorialManager::ProgressLoading() const {
  // Without a progress manager nothing counts as loading, and stages complete at once.
  return ProgressManager::instance && !ProgressManager::instance->loaded();
}

void TutorialManager::Perform(int stage) {
  // Finishing stage 2 opens the battery-making stage, which the marker belongs to; finishing stage
  // 3 ends it.
  if (stage == 2) ShowGeneratorMarker(true);
  if (stage == 3) ShowGeneratorMarker(false);
  NextStage();
  switch (stage) {
    case 0:
      // The level has already advanced here, so a tutorial with a single panel is over by now and
      // the camera stays where it is.
      if (tutorialLevel < tutorialStages) {
        if (CameraController* camera = Instance<CameraController>("the tutorial's showcases are not shown"))
          camera->SetTemporaryTarget(launchPadBuildingSpot.get());
      }
      PopIn(launchPadBuildingSpot.get(), "launch pad");
      SetTutorialArrowTarget(BuildingSpot(0));
      break;
    case 1:
      PopIn(batteryGeneratorBuildingSpot.get(), "battery generator");
      SetTutorialArrowTarget(BuildingSpot(1));
      break;
    case 3:
      PopIn(moduleGeneratorBuildingSpot.get(), "module generator");
      SetTutorialArrowTarget(BuildingSpot(2));
      break;
    case 6:
      SetTutorialArrowTarget(nullptr);
      if (BuildingManager* buildings = Instance<BuildingManager>("the shop spots are not shown"))
        for (int i = 0; i < 3; ++i) buildings->EnableShopBuildingSpot(i, true);
      // The holder is activated before its children pop in, since a child of an inactive holder
      // would not be visible.
      if (eng::SceneObject* holder = shops.get()) {
        holder->SetActive(true);
        for (int i = 0; i < holder->childCount(); ++i) PopIn(holder->GetChild(i), "shop");
      }
      ShowResourceCounters();
      break;
    default:  // 2, 4, 5
      SetTutorialArrowTarget(nullptr);
      break;
  }
}

// ---- Panels, spots and counters

eng::SceneObject* TutorialManager::Panel(int stage) {
  // A stage outside the list and an entry whose object is gone are treated alike: one warning,
  // then null, which callers must handle.
  if (stage >= 0 && stage < static_cast<int>(tutorialMenus.size()))
    if (eng::SceneObject* panel = tutorialMenus[static_cast<std::size_t>(stage)].get()) return panel;
  Warn("the tutorial has no panel for stage " + std::to_string(stage) + "; the stage shows none", kNoPanel);
  return nullptr;
}

void TutorialManager::ShowTutorialUI() {
  // Stage 0 has no earlier panel to close, so it opens directly. The camera visits the mine only
  // while the tutorial is enabled, though the panel opens either way.
  if (tutorialLevel == 0) {
    ShowCurrentStage();
    if (tutorialEnabled) {
      if (CameraController* camera = Instance<CameraController>("the tutorial's showcases are not shown"))
        camera->SetTemporaryTarget(mineShowcaseCameraTarget.get());
    }
    return;
  }
  eng::SceneObject* previous = Panel(tutorialLevel - 1);
  auto* tweens = world().GetSystem<eng::TweenSystem>();
  // With no panel to shrink or nothing to animate it, the switch happens at once, so a missing
  // piece never holds back the next panel.
  if (!previous || !tweens) {
    if (!tweens) Warn("no tween system; the tutorial panels switch without their pop", kNoTweens);
    if (previous) previous->SetActive(false);
    ShowCurrentStage();
    return;
  }
  // The next panel opens only when this shrink ends. The callback uses a raw `this`, hence the
  // binding to this component; the panel is held by a reference and tested, as it may be gone by
  // then.
  tweens->Scale(previous, 0.0f, popUpTime)
      .SetEase(popUpEase)
      .SetRealtime()
      .BindTo(this)
      .OnComplete([this, panel = eng::Ref<eng::SceneObject>(previous)] {
        if (panel) panel->SetActive(false);
        ShowCurrentStage();
      });
}

void TutorialManager::ShowCurrentStage() {
  // The level is read now, not when the pop-out began. If stages 0 and 1 complete in the same
  // frame, both callbacks open panel 2 and panel 1 is never shown.
  if (IsComplete()) return;
  eng::SceneObject* panel = Panel(tutorialLevel);
  if (!panel) return;
  // Scaled to zero before activation, so the panel does not flash at full size ahead of its
  // pop-in.
  panel->SetLocalScale(eng::vec3(0));
  panel->SetActive(true);
  if (auto* tweens = world().GetSystem<eng::TweenSystem>()) {
    tweens->Scale(panel, 1.0f, popUpTime).SetEase(popUpEase);
  } else {
    Warn("no tween system; the tutorial panels switch without their pop", kNoTweens);
    panel->SetLocalScale(eng::vec3(1));
  }
  StartNonIntrusiveMode(panel);
}

// Not cancelled when the stage ends early: it then shrinks the hidden panel.
void TutorialManager::StartNonIntrusiveMode(eng::SceneObject* panel) {
  After(nonIntrusiveModeCooldown, [this, target = eng::Ref<eng::SceneObject>(panel)] {
    eng::SceneObject* p = target.get();
    auto* tweens = world().GetSystem<eng::TweenSystem>();
    // Without a tween system the panel simply stays at full size and in place.
    if (!p || !tweens) return;
    tweens->Scale(p, nonIntrusiveScale, kShrinkSeconds).SetEase(popUpEase).SetRealtime();
    // Only y changes; x keeps the value it has when the delay ends. A panel without a
    // RectTransform shrinks but does not move.
    if (auto* rect = p->GetComponent<eng::RectTransform>())
      tweens->MoveAnchored(rect, eng::vec2(rect->anchoredPosition.x, nonIntrusivePosY), kShrinkSeconds)
          .SetEase(popUpEase)
          .SetRealtime();
  });
}

void TutorialManager::PopIn(eng::SceneObject* spot, const char* what) {
  if (!spot) {
    eng::log::Warning(std::string("the tutorial has no ") + what + " building spot to show", eng::LogAudience::Developer);
    return;
  }
  // The spot is made active even without a tween system, in which case it goes straight to full
  // scale; the animation is never a condition for building there.
  spot->SetActive(true);
  spot->SetLocalScale(eng::vec3(0));
  if (auto* tweens = world().GetSystem<eng::TweenSystem>())
    tweens->Scale(spot, 1.0f, kSpotPopSeconds).SetEase(eng::Ease::InSine);
  else
    spot->SetLocalScale(eng::vec3(1));
}

eng::SceneObject* TutorialManager::BuildingSpot(int index) {
  BuildingManager* buildings = Instance<BuildingManager>("the tutorial arrow has no building spot to point at");
  // A null result is passed on to SetTutorialArrowTarget, which hides the arrow.
  return buildings ? buildings->GetBuildingSpot(index) : nullptr;
}

void TutorialManager::ShowGeneratorMarker(bool on) {
  if (generatorStockArrow) generatorStockArrow->SetActive(on);
}

void TutorialManager::ShowResourceCounters() {
  if (Inventory* inventory = Instance<Inventory>("the resource counters are not shown")) inventory->ToggleResourceUI(true);
}

}  // namespace game
