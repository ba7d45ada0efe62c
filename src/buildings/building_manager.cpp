/*
 * Turns the tutorial stage and the stored shop flags into active flags on the scene's buildings
 * and spots, and passes saving, loading and resetting on to the generators and shops. Awake
 * registers these operations with SavedPlaces, which is how they are reached from outside. Every
 * switch goes through SetChild and Child, so a missing object ends in a warning. Load must switch
 * buildings on before it restores what they hold, and the active flag of a shop is itself the
 * record that Save stores.
 */
#include "buildings/building_manager.h"

#include "core/instance.h"
#include "core/save_load_manager.h"
#include "core/saved_places.h"
#include "engine/log.h"
#include "services/tutorial_manager.h"

namespace game {

// Null until an Awake has run and again after that manager's OnDestroy, so callers check it first.
BuildingManager* BuildingManager::instance = nullptr;

namespace {
// The stage at which the tutorial is done and the shops may be built.
constexpr int kShopsStage = 7;
// Also sizes the key list in LoadShops; raising it without adding a key there leaves a null
// pointer that the loop dereferences.
constexpr int kBuildingsPerParent = 3;
}  // namespace

// The callbacks capture this, so they must not outlive the component; OnDestroy removes them by
// the same pointer.
void BuildingManager::Awake() {
  instance = this;
  SavedPlaces::Register(progress::Place::Buildings, this,
                        {.load = [this] { Load(); },
                         .save = [this] { Save(); },
                         .resetProgress = [this] { ResetProgress(); },
                         .resetLevel = [this] { ResetGenerators(); }});
}

void BuildingManager::OnDestroy() {
  // If another manager's Awake has run since, the pointer is no longer this one's to clear.
  if (instance == this) instance = nullptr;
  SavedPlaces::Unregister(this);
}

eng::SceneObject* BuildingManager::Child(const eng::Ref<eng::SceneObject>& parent, const char* what, int index) const {
  eng::SceneObject* child = parent ? parent->GetChild(index) : nullptr;
  if (!child)
    eng::log::Warning(std::string("BuildingManager has no ") + what + " " + std::to_string(index) +
                      (parent ? "" : " (its parent object is not set)"));
  return child;
}

void BuildingManager::SetChild(const eng::Ref<eng::SceneObject>& parent, const char* what, int index, bool active) {
  if (eng::SceneObject* child = Child(parent, what, index)) child->SetActive(active);
}

void BuildingManager::EnableShop(int index, bool active) { SetChild(shops, "shop", index, active); }

void BuildingManager::EnableShopBuildingSpot(int index, bool active) {
  SetChild(shopBuildingSpots, "shop spot", index, active);
}

void BuildingManager::EnableFinishedBuilding(int index, bool active) {
  SetChild(finishedBuildings, "main building", index, active);
}

void BuildingManager::EnableBuildingSpot(int index, bool active) {
  SetChild(buildingSpots, "main building spot", index, active);
}

// Reads the shop's own flag, so a shop under a switched-off parent still counts as built. A
// missing shop counts as not built and logs a warning.
int BuildingManager::IsShopBuilt(int index) const {
  const eng::SceneObject* shop = Child(shops, "shop", index);
  return shop && shop->activeSelf() ? 1 : 0;
}

eng::SceneObject* BuildingManager::GetBuildingSpot(int index) const {
  return Child(buildingSpots, "main building spot", index);
}

eng::SceneObject* BuildingManager::GetFinishedBuilding(int index) const {
  return Child(finishedBuildings, "main building", index);
}

void BuildingManager::SetAll(bool mainSpots, bool shopSpots, bool mainBuildings, bool shopBuildings) {
  for (int i = 0; i < kBuildingsPerParent; ++i) {
    EnableBuildingSpot(i, mainSpots);
    EnableShopBuildingSpot(i, shopSpots);
    EnableFinishedBuilding(i, mainBuildings);
    EnableShop(i, shopBuildings);
  }
}

void BuildingManager::ShowOnlyBuildingSpots() { SetAll(true, true, false, false); }
void BuildingManager::ShowOnlyGenerators() { SetAll(false, true, true, false); }
void BuildingManager::ShowEverything() { SetAll(false, false, true, true); }

// The caller passes the flag that belongs to the shop, so a missing upgrade shop does not silence
// the warning for a missing alien shop.
SavedShop* BuildingManager::SavedShopOrWarn(const eng::Ref<SavedShop>& shop, const char* name, bool& warned) {
  if (SavedShop* s = shop.get()) return s;
  if (!warned) eng::log::Warning(std::string("BuildingManager has no ") + name + "; its levels are not saved, loaded or reset", eng::LogAudience::Developer);
  warned = true;
  return nullptr;
}

int BuildingManager::TutorialLevel() {
  const TutorialManager* tutorial = Instance<TutorialManager>("the buildings of tutorial stage 0 are shown");
  return tutorial ? tutorial->TutorialLevel() : 0;
}

// A missing store skips only the three shop flags here; the generators and shops are still called
// and deal with the store themselves.
void BuildingManager::Save() {
  SaveLoadManager* store = SaveLoadManager::instance;
  if (store) {
    store->Save(resourceShopKey, IsShopBuilt(0));
    store->Save(upgradeShopKey, IsShopBuilt(1));
    store->Save(alienShopKey, IsShopBuilt(2));
  } else {
    eng::log::Warning("no SaveLoadManager in the scene; the shops are not saved");
  }
  for (const auto& generator : generators)
    if (generator) generator->Save();
  // Levels are saved whether or not the shop stands, while Load restores them only for a standing
  // shop.
  if (SavedShop* s = SavedShopOrWarn(upgradeShop, "upgrade shop", warnedNoUpgradeShop_)) s->Save();
  if (SavedShop* s = SavedShopOrWarn(alienShop, "alien shop", warnedNoAlienShop_)) s->Save();
}

// The stage is read once so that all three steps agree on it. At stage 2, for example, the launch
// pad stands and the battery generator's spot shows; at stage 4 both of those buildings stand and
// the module generator's spot shows.
void BuildingManager::Load() {
  const int t = TutorialLevel();
  LoadShops(t);
  LoadFinishedBuildings(t);
  LoadBuildingSpots(t);
  // A pile takes its key and slots when its building is first switched on, just above.
  for (const auto& generator : generators)
    if (generator) generator->Load();
  // Must follow LoadShops, which sets the flags tested here and, by switching a shop on, lets it
  // find the objects its Load uses.
  if (IsShopBuilt(1) == 1)
    if (SavedShop* s = SavedShopOrWarn(upgradeShop, "upgrade shop", warnedNoUpgradeShop_)) s->Load();
  if (IsShopBuilt(2) == 1)
    if (SavedShop* s = SavedShopOrWarn(alienShop, "alien shop", warnedNoAlienShop_)) s->Load();
}

void BuildingManager::LoadShops(int t) {
  SaveLoadManager* store = SaveLoadManager::instance;
  if (!store) eng::log::Warning("no SaveLoadManager in the scene; every shop loads as not built");
  const std::string* keys[kBuildingsPerParent] = {&resourceShopKey, &upgradeShopKey, &alienShopKey};
  // All three are read before anything is switched. Any stored value but 1 is not built.
  bool built[kBuildingsPerParent];
  for (int i = 0; i < kBuildingsPerParent; ++i) built[i] = store && store->LoadInt(*keys[i], 0) == 1;
  for (int i = 0; i < kBuildingsPerParent; ++i) {
    // With stored values 1, 0, 1 at stage 7, shops 0 and 2 come on and so does spot 1.
    if (t >= kShopsStage) {
      if (built[i])
        EnableShop(i, true);
      else
        EnableShopBuildingSpot(i, true);
    } else {
      // The stored flags are ignored at this point, and a Save made afterwards writes 0 for all
      // three shops.
      EnableShop(i, false);
      EnableShopBuildingSpot(i, false);
    }
  }
}

void BuildingManager::LoadFinishedBuildings(int t) {
  EnableFinishedBuilding(0, t >= 2);
  EnableFinishedBuilding(1, t >= 3);
  EnableFinishedBuilding(2, t >= 5);
}

// Each test is an equality, so a spot goes off at the very stage where LoadFinishedBuildings
// brings up its building: 2, 3 and 5.
void BuildingManager::LoadBuildingSpots(int t) {
  EnableBuildingSpot(0, t == 1);
  EnableBuildingSpot(1, t == 2);
  EnableBuildingSpot(2, t == 4);
}

// Leaves the shop spots and the generators as they are; the piles are emptied by ResetGenerators,
// registered separately as the level reset.
void BuildingManager::ResetProgress() {
  if (SavedShop* s = SavedShopOrWarn(upgradeShop, "upgrade shop", warnedNoUpgradeShop_)) s->ResetProgress();
  if (SavedShop* s = SavedShopOrWarn(alienShop, "alien shop", warnedNoAlienShop_)) s->ResetProgress();
  for (int i = 0; i < kBuildingsPerParent; ++i) EnableShop(i, false);
}

void BuildingManager::ResetGenerators() {
  for (const auto& generator : generators)
    if (generator) generator->ResetProgress();
}

void BuildingManager::SkipTutorial() {
  for (int i = 0; i < kBuildingsPerParent; ++i) EnableFinishedBuilding(i, true);
  // Needs the stage to be 7 already, because at a lower one LoadShops would switch off every shop
  // and shop spot.
  LoadShops(TutorialLevel());
}

}  // namespace game
