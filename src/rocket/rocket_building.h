#pragma once
// The rocket assembly on the launch pad. A capsule stands on the pad from its first enabling;
// modules come from the rover's module pile one at a time, and every new module is inserted at
// the bottom and lifts the rest. The whole game is saved after every module, and the rocket is
// told 0.5 s later, so that the module that completes it launches it. The number of modules is
// stored under "RocketModules"; a failed flight costs modules.
//
// The stack holds the capsule at the bottom and the modules in the order they were added (the
// newest on top); on the pad the newest module rests on the ground and the capsule is on top.
#include <string>
#include <vector>

#include "core/resource_type.h"
#include "core/save_keys.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/subscription.h"
#include "engine/tasks.h"
#include "engine/template.h"

namespace game {

class Inventory;
class Rocket;
class RocketBuildingUI;

class RocketBuilding final : public eng::Component {
 public:
  static RocketBuilding* instance;

  bool started = false;  // the capsule has been placed
  std::vector<eng::Ref<eng::SceneObject>> rocketModules;  // the stack; back() is its top
  eng::Ref<Inventory> inventory;  // the rover's, taken at the first enabling
  ResourceType moduleType = ResourceType::Module;
  eng::Ref<eng::SceneObject> rocketHolder;  // the Rocket object: parent of every part, capsule first
  float resourceScale = 2;  // factor on each part's default size on the rocket
  eng::Template mainCapsuleTemplate;
  eng::Ref<Rocket> rocket;
  eng::Ref<RocketBuildingUI> rocketBuildingUI;
  eng::Template moduleTemplate;  // modules rebuilt from a save
  std::string rocketModuleCountKey = keys::kRocketModules.name;
  eng::Event<> moduleTakenEvent;  // after a module from the rover joins the rocket (not a loaded one)

  // Moves the top module of the rover's module pile into the rocket, unless the pile is empty or
  // the rocket is complete (the module then stays on the rover).
  void TakeModuleFromPlayer();
  // Adds a freshly made module from moduleTemplate, unless the rocket is complete.
  void CreateRocket();
  // For a scene button while testing: CreateRocket().
  void SetUpTest();
  // Parts on the rocket, the capsule included.
  int GetRocketModulesCount() const { return static_cast<int>(rocketModules.size()); }
  // Stores the number of modules (parts less the capsule).
  void Save();
  // Rebuilds the stored number of modules, at most the rocket's configured count.
  void Load();
  // Pops the stack down to the capsule; the popped parts stay in the scene until the reload.
  void ResetProgress();
  // After a failed flight, with n parts on the stack (the dropped modules included): keeps
  // n - 3 modules, at least 1 and at most 10 (never more than there are), then saves. Of four
  // modules two remain.
  void Failed();

  void Awake() override;
  // The first enabling places the capsule and tells the tutorial the pad stands.
  void OnEnable() override;
  // Listens to the game over for Failed.
  void Start() override;
  void OnDestroy() override;

 private:
  void PlaceCapsule();
  void AddModule(eng::SceneObject* module);
  // Tweens every part to its place on the pad, newest module at the bottom.
  void RecalculatePositions();
  void NotifyRocket();
  // The rocket, or null with one warning.
  Rocket* RocketOrWarn();

  // The launch check of the newest module; a newer module's check replaces it, so the rocket is
  // told 0.5 s after the module that completes it, however quickly the modules came.
  eng::TaskHandle notifyRocketTask_;
  eng::Subscription launchFailed_;
  bool rebuilding_ = false;  // the stored rocket is being rebuilt as stored: it needs no save
  bool warnedNoRocket_ = false;
  bool warnedNoInventory_ = false;
};

}  // namespace game
