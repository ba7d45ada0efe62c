#pragma once
// Switches the buildings and their spots on and off. Which main buildings stand follows from the
// tutorial stage alone; whether each shop is built is stored under its own key. Saves and loads
// the generators' piles and the saved shops' levels with the buildings.
//
// Four parent objects hold the scene's buildings, three children each, in index order:
//   shops, shopBuildingSpots             by shop index (resource, upgrade, alien shop)
//   finishedBuildings, buildingSpots     by main building index (launch pad, battery and
//                                        module generator)
// The scene starts with all twelve switched off; Load switches on what the stage and the shop
// keys call for.
#include <string>
#include <vector>

#include "buildings/generator.h"
#include "buildings/saved_shop.h"
#include "core/save_keys.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class BuildingManager final : public eng::Component {
 public:
  static BuildingManager* instance;

  eng::Ref<eng::SceneObject> shops;
  eng::Ref<eng::SceneObject> shopBuildingSpots;
  eng::Ref<eng::SceneObject> finishedBuildings;
  eng::Ref<eng::SceneObject> buildingSpots;
  std::string resourceShopKey = keys::kResourceShop.name;
  std::string upgradeShopKey = keys::kUpgradeShop.name;
  std::string alienShopKey = keys::kAlienShop.name;
  std::vector<eng::Ref<Generator>> generators;  // the battery generator and the module generator
  eng::Ref<SavedShop> upgradeShop;  // optional until the scene has one
  eng::Ref<SavedShop> alienShop;    // optional until the scene has one

  void Awake() override;
  void OnDestroy() override;

  // Set the active flag of child `index` of shops, shopBuildingSpots, finishedBuildings or
  // buildingSpots. An index without a child does nothing and logs a warning.
  void EnableShop(int index, bool active);
  void EnableShopBuildingSpot(int index, bool active);
  void EnableFinishedBuilding(int index, bool active);
  void EnableBuildingSpot(int index, bool active);
  // 1 when shop `index` has its own active flag set, else 0.
  int IsShopBuilt(int index) const;
  // Child `index` of buildingSpots or finishedBuildings; null when there is none.
  eng::SceneObject* GetBuildingSpot(int index) const;
  eng::SceneObject* GetFinishedBuilding(int index) const;

  // Presentation modes of the developer controls; each sets all twelve objects.
  void ShowOnlyBuildingSpots();  // both kinds of spot on, buildings off
  void ShowOnlyGenerators();     // shop spots and main buildings on, the rest off
  void ShowEverything();         // every building on, every spot off

  // The shop flags, then every generator's piles, then the upgrade shop and the alien shop.
  void Save();
  // Shops, main buildings and main building spots of the current stage, then the generators'
  // piles, then the levels of the saved shops that stand.
  void Load();
  // Upgrade and alien levels to 0, the three shops switched off; the next save stores them unbuilt.
  void ResetProgress();
  // Empties every generator's piles.
  void ResetGenerators();
  // All three main buildings on, then the shops of the current stage. Called by the tutorial's
  // skip once the stage is set to its last value.
  void SkipTutorial();

  // Restoring at stage t. Shops: from stage 7 a stored 1 shows the shop and anything else its
  // spot (nothing is switched off); below 7 all six are switched off.
  void LoadShops(int t);
  // Launch pad from stage 2, battery generator from 3, module generator from 5.
  void LoadFinishedBuildings(int t);
  // Spot 0 at stage 1, spot 1 at stage 2, spot 2 at stage 4; none at any other stage.
  void LoadBuildingSpots(int t);
  // The tutorial's stage (0 a new player .. 7 tutorial done); without a tutorial in the scene,
  // stage 0 with one warning.
  int TutorialLevel();

 private:
  void SetChild(const eng::Ref<eng::SceneObject>& parent, const char* what, int index, bool active);
  eng::SceneObject* Child(const eng::Ref<eng::SceneObject>& parent, const char* what, int index) const;
  void SetAll(bool mainSpots, bool shopSpots, bool mainBuildings, bool shopBuildings);
  // The saved shop, or null with one warning per shop.
  SavedShop* SavedShopOrWarn(const eng::Ref<SavedShop>& shop, const char* name, bool& warned);
  bool warnedNoUpgradeShop_ = false;
  bool warnedNoAlienShop_ = false;
};

}  // namespace game
