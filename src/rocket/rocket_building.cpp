/*
 * Assembles the rocket on the pad and keeps its module count across saves. The shared state is
 * rocketModules, ordered from top to bottom: OnEnable puts the capsule in first, and modules from
 * the rover, the template or a stored count then pass through AddModule, which restacks the parts
 * and schedules the Rocket's check. Save and Load deal in modules without the capsule, while the
 * resets and Failed shorten the list from its end. Code that changes the list must keep the
 * capsule at the front.
 */
#include "rocket/rocket_building.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/instance.h"
#include "core/progress_manager.h"
#include "core/saved_places.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "resources/inventory.h"
#include "resources/scale_resource.h"
#include "resources/transition_resource.h"
#include "rocket/rocket.h"
#include "rocket/rocket_building_ui.h"
#include "rocket/rocket_module_decoration.h"
#include "services/sfx_controller.h"
#include "services/tutorial_manager.h"

namespace game {

RocketBuilding* RocketBuilding::instance = nullptr;

namespace {
constexpr float kRestackSeconds = 0.5f;
constexpr double kNotifyRocketSeconds = 0.5;
}  // namespace

void RocketBuilding::Awake() {
  instance = this;
  // Registered here rather than read once at the load: the pad may be built during play, and the
  // next level and the full reset must still clear the rocket.
  SavedPlaces::Register(progress::Place::Rocket, this,
                        {.load = [this] { Load(); },
                         .save = [this] { Save(); },
                         .resetProgress = [this] { ResetProgress(); },
                         .resetLevel = [this] { ResetProgress(); }});
}

void RocketBuilding::OnDestroy() {
  // Cleared only if it still points here, so a pad that has since taken over stays registered as
  // the instance.
  if (instance == this) instance = nullptr;
  SavedPlaces::Unregister(this);
  launchFailed_.Cancel();
}

void RocketBuilding::OnEnable() {
  // Runs its body once: switching the pad off and on again must not empty the list or place a
  // second capsule.
  if (started) return;
  rocketModules.clear();
  inventory = Inventory::instance;
  PlaceCapsule();
  if (TutorialManager* tutorial = Instance<TutorialManager>("the launch pad is not reported to the tutorial"))
    tutorial->RocketBuildingPlaceComplete();
  started = true;
}

// Every manager is awake by now, whichever was created first.
void RocketBuilding::Start() {
  if (GameManager* gm = GameManager::instance)
    launchFailed_ = eng::Subscription(*gm, gm->launchFailedEvent, [this] { Failed(); });
  else
    eng::log::Warning("no GameManager in the scene; a failed flight costs no modules");
}

// Callers must handle null. The warning is given once per pad, because transfers, loading and the
// delayed check all come through here.
Rocket* RocketBuilding::RocketOrWarn() {
  if (rocket) return rocket.get();
  if (!warnedNoRocket_) eng::log::Warning("launch pad '" + gameObject()->name + "' has no Rocket; no module is built in");
  warnedNoRocket_ = true;
  return nullptr;
}

void RocketBuilding::PlaceCapsule() {
  if (!mainCapsuleTemplate) {
    eng::log::Warning("launch pad '" + gameObject()->name + "' has no capsule template; the rocket has no capsule");
    return;
  }
  eng::SceneObject* holder = rocketHolder.get();
  if (!holder) eng::log::Warning("launch pad '" + gameObject()->name + "' has no rocket holder; the capsule stands alone");
  eng::SceneObject* pad = gameObject();
  eng::SceneObject* capsule = world().Instantiate(mainCapsuleTemplate, holder ? holder->position() : pad->position(),
                                                  holder ? holder->rotation() : pad->rotation());
  rocketModules.emplace_back(capsule);
  if (rocketBuildingUI) rocketBuildingUI->RefreshUI();
  if (holder) capsule->SetParent(holder, true);
  // The scale is requested before RecalculatePositions, which reads each part's current height.
  if (auto* scale = capsule->GetComponent<ScaleResource>()) scale->ScaleTo(resourceScale);
  RecalculatePositions();
}

void RocketBuilding::TakeModuleFromPlayer() {
  // Looked up again because OnEnable may have run before an Inventory was available.
  if (!inventory) inventory = Inventory::instance;
  if (!inventory) {
    if (!warnedNoInventory_) eng::log::Warning("launch pad '" + gameObject()->name + "' found no Inventory; no module is taken");
    warnedNoInventory_ = true;
    return;
  }
  Stock* pile = inventory->GetStock(moduleType);
  if (!pile || pile->GetCount() == 0) return;
  Rocket* r = RocketOrWarn();
  // Checked before Remove, so a module the rocket has no room for stays in the rover's pile.
  if (!r || GetRocketModulesCount() >= r->ModulesRequired()) return;
  eng::SceneObject* module = pile->Remove();
  if (!module) return;
  AddModule(module);
  moduleTakenEvent.Invoke();
  if (TutorialManager* tutorial = Instance<TutorialManager>("the rocket's modules are not reported to the tutorial"))
    tutorial->BuildRocketComplete();
}

// Makes one module per call and does nothing once the rocket is complete; Load calls it once for
// each stored module.
void RocketBuilding::CreateRocket() {
  Rocket* r = RocketOrWarn();
  if (!r || GetRocketModulesCount() >= r->ModulesRequired()) return;
  if (!moduleTemplate) {
    eng::log::Warning("launch pad '" + gameObject()->name + "' has no module template; no module is made");
    return;
  }
  AddModule(world().Instantiate(moduleTemplate, gameObject()->position(), eng::quat(1, 0, 0, 0)));
}

void RocketBuilding::SetUpTest() { CreateRocket(); }

void RocketBuilding::AddModule(eng::SceneObject* module) {
  rocketModules.emplace_back(module);
  if (rocketBuildingUI) rocketBuildingUI->RefreshUI();
  if (SFXController* sfx = Instance<SFXController>("the \"Constructed\" sound is not played")) sfx->PlaySound("Constructed");
  if (rocketHolder) module->SetParent(rocketHolder.get(), true);
  // Has to come before the restacking, or the item's own slot following could work against the
  // tweens.
  if (auto* transition = module->GetComponent<TransitionResource>()) transition->DisableTransitions();
  if (auto* scale = module->GetComponent<ScaleResource>()) scale->ScaleTo(resourceScale);
  if (auto* decoration = module->GetComponent<RocketModuleDecoration>()) decoration->EnableDecoration();
  RecalculatePositions();
  // Each new module restarts the delay, so several added within half a second lead to one check,
  // after the last of them. Modules rebuilt in one loop by Load are therefore reported together.
  notifyRocketTask_.Cancel();
  notifyRocketTask_ = After(kNotifyRocketSeconds, [this] { NotifyRocket(); });
  if (rebuilding_) return;
  if (ProgressManager::instance)
    ProgressManager::instance->Save();
  else
    eng::log::Warning("no ProgressManager in the scene; the rocket is saved with the next save");
}

void RocketBuilding::NotifyRocket() {
  if (Rocket* r = RocketOrWarn()) r->ModuleAdded(this);
}

// Walks the list backwards, from the bottom part up, adding half a height before and after each
// centre. With a capsule 1 high and modules 2 and 1.5 high in list order, the centres are 0.75 for
// the last module, 2.5 for the other and 4 for the capsule. A part without a ScaleResource counts
// as 1 high, and an empty reference takes no room.
void RocketBuilding::RecalculatePositions() {
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!tweens) return;
  const eng::vec3 pad = gameObject()->position();
  float h = 0;
  for (auto it = rocketModules.rbegin(); it != rocketModules.rend(); ++it) {
    eng::SceneObject* part = it->get();
    if (!part) continue;
    const auto* scale = part->GetComponent<ScaleResource>();
    const float half = 0.5f * (scale ? scale->GetCurrentScale().y : 1.0f);
    h += half;
    tweens->Move(part, pad + eng::vec3(0, h, 0), kRestackSeconds).SetEase(eng::Ease::InOutSine);
    tweens->Rotate(part, eng::vec3(0), kRestackSeconds).SetEase(eng::Ease::InOutSine);
    h += half;
  }
}

void RocketBuilding::Save() {
  // A pad never enabled has no capsule yet and keeps the stored count.
  if (!started) return;
  // The capsule is not counted: 4 parts are stored as 3. The lower limit keeps a pad without a
  // capsule from storing -1.
  if (eng::PrefStore* store = world().prefs())
    store->SetInt(rocketModuleCountKey, std::max(GetRocketModulesCount() - 1, 0));
}

void RocketBuilding::Load() {
  eng::PrefStore* store = world().prefs();
  Rocket* r = RocketOrWarn();
  if (!store || !r) return;
  const int stored = store->GetInt(rocketModuleCountKey, keys::kRocketModules.defaultValue);
  // With modulesRequired 4, a stored 7 becomes 4 and a stored -1 becomes 0. The inner max keeps
  // the upper bound from falling below the lower one, which std::clamp does not allow.
  const int n = std::clamp(stored, 0, std::max(r->modulesRequired, 0));
  if (n != stored)
    eng::log::Warning("stored rocket has " + std::to_string(stored) + " modules; " + std::to_string(n) + " are rebuilt");
  // A rocket rebuilt as stored needs no save; one whose count was corrected saves the correction.
  rebuilding_ = n == stored;
  for (int i = 0; i < n; ++i) CreateRocket();
  rebuilding_ = false;
}

// The first entry, the capsule, is kept, and an empty list is left alone.
void RocketBuilding::ResetProgress() {
  while (rocketModules.size() > 1) rocketModules.pop_back();
}

void RocketBuilding::Failed() {
  const int n = GetRocketModulesCount();
  // From 5 parts, keep is 2 and the loop stops at 3: the capsule and two modules, saved as 2. From
  // 3 parts, keep is raised to 1 and two parts remain. With 2 or fewer nothing is removed. The
  // upper limit leaves at most 10 modules besides the capsule.
  const int keep = std::clamp(n - 3, 1, 10);
  while (GetRocketModulesCount() > keep + 1) rocketModules.pop_back();
  Save();
}

}  // namespace game
