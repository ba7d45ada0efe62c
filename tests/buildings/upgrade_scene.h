/*
 * Gives the shop tests a ready-made planet scene and short ways to reach its parts. The
 * constructor registers Build as the scene's loader; Begin and Reload run it, and saved progress
 * carries over from one load to the next through the preference store. A test therefore writes
 * stored levels and changes the scene data members first, then calls Begin, and after that uses
 * the accessors, which go through manager instances and objects that the load creates.
 */
#pragma once
// A planet for the upgrade and alien shop tests, as a scene that reloads over one store: the flow
// and store managers, the building manager at a finished tutorial, the rover with its Motor and
// mining speeds, the upgrade shop and the alien shop (switched off until loaded as built, as the
// scene starts) with their panels of two buttons, and an alien template with a body, a Motor, an
// animator and an AlienAI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/alien_shop.h"
#include "buildings/building_manager.h"
#include "buildings/shop_button_setup.h"
#include "buildings/upgrade_shop.h"
#include "core/layers.h"
#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "core/save_load_manager.h"
#include "core/ui_manager.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/tween_system.h"
#include "engine/ui.h"
#include "services/tutorial_manager.h"
#include "engine/world.h"
#include "mining/alien_ai.h"
#include "mining/mining_time_manager.h"
#include "player/motor.h"

namespace test_upgrades {

// Prices and values are indexed by level, starting at 0, so a top level of 3 goes with four
// entries in both lists. The upgrade's current level and price are left at their defaults.
inline game::UpgradeOptions Upgrade(std::string name, int maxLevel, std::vector<int> prices,
                                    std::vector<float> values) {
  game::UpgradeOptions u;
  u.upgradeName = std::move(name);
  u.maxLevel = maxLevel;
  u.priceLevels = std::move(prices);
  u.upgradeLevels = std::move(values);
  return u;
}

class UpgradeSceneTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;
  static constexpr float kRoverSpeed = 5;

  UpgradeSceneTest() {
    world.SetPrefs(&store);
    // Without gravity nothing falls, as the scene has no ground.
    world.AddSystem<eng::PhysicsWorld>(world).SetGravity(eng::vec3(0));
    world.AddSystem<eng::TweenSystem>(world);
    // Build reads the data members when the scene loads, not here, so a test can still change them
    // after construction.
    world.AddScene({"Planet", [this](eng::World& w) { Build(w); }});
  }

  // Loads the scene and runs its first frame, in which the progress loads.
  void Begin() {
    world.LoadSceneNow(0);
    world.Frame(kDt);
  }
  void Reload() { Begin(); }
  // Rounds to the nearest whole frame: 0.5 s gives 0.5 / 0.02 + 0.5 = 25.5, cut to 25 frames.
  void RunSeconds(double seconds) { world.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }

  static game::BuildingManager& manager() { return *game::BuildingManager::instance; }
  // The child positions match those where Build adds the shops: 1 for the upgrade shop, 2 for the
  // alien shop. The upgrade shop's panel has number 1 as well.
  static game::UpgradeShop& upgradeShop() { return *manager().shops->GetChild(1)->GetComponent<game::UpgradeShop>(); }
  static game::AlienShop& alienShop() { return *manager().shops->GetChild(2)->GetComponent<game::AlienShop>(); }
  eng::SceneObject& rover() { return *world.FindWithTag("Player"); }
  game::Motor& motor() { return *rover().GetComponent<game::Motor>(); }
  static game::MiningTimeManager& speeds() { return *game::MiningTimeManager::instance; }
  static game::ShopButtonSetup& setup(int shop, int i) {
    return *game::UIManager::instance->GetShopUI(shop)
                ->FindChild("ButtonList")
                ->GetChild(i)
                ->GetComponent<game::ShopButtonSetup>();
  }
  static eng::Button& button(int shop, int i) {
    return *game::UIManager::instance->GetShopUI(shop)
                ->FindChild("ButtonList")
                ->GetChild(i)
                ->GetComponent<eng::Button>();
  }
  static int money() { return game::MoneyManager::instance->money; }
  // Passes the difference to ChangeMoney instead of writing the field, so the manager's own
  // handling of a change runs too. Going from 1000 to 15 passes -985.
  static void SetMoney(int m) { game::MoneyManager::instance->ChangeMoney(m - money()); }
  // Matches the whole name that the template sets, so the object "Alien Spawn" is not counted.
  int Aliens() const {
    int n = 0;
    world.ForEachObject([&](eng::SceneObject& o) { n += o.name == "Alien"; });
    return n;
  }

  // Scene data; tests change it before Begin.
  std::vector<game::UpgradeOptions> roverUpgrades{
      Upgrade("Movement", 3, {10, 20, 40, 80}, {5, 6, 7.5f, 10}),
      Upgrade("Drill", 2, {15, 30, 60}, {1.818182f, 2.5f, 4}),
  };
  std::vector<game::UpgradeOptions> alienUpgrades{Upgrade("Miner", 4, {10, 20, 30, 40, 50}, {0.5f, 1, 1.5f, 2, 3})};
  std::vector<float> alienSizes{0.5f, 1, 1.25f, 1.5f};
  eng::vec3 spawnAt{6, 0, -3};
  eng::vec3 alienTemplateScale{0.1f};
  int stage = 7;

  // Members are destroyed in reverse order, so the world goes first, while the store it was given
  // and the log still exist.
  eng::LogCapture log;
  eng::MemoryPrefStore store;
  eng::World world;

 private:
  void Build(eng::World& w) {
    eng::SceneObject* managers = w.CreateObject("Managers");
    managers->AddComponent<game::ProgressManager>();
    managers->AddComponent<game::SaveLoadManager>();
    managers->AddComponent<game::MoneyManager>();
    auto* ui = managers->AddComponent<game::UIManager>();
    auto* buildings = managers->AddComponent<game::BuildingManager>();
    // A player who has never played starts the tutorial at this stage; its seven panels stay hidden.
    auto* tutorial = managers->AddComponent<game::TutorialManager>();
    tutorial->startStage = stage;

    eng::SceneObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    for (int p = 0; p < 7; ++p) {
      eng::SceneObject* panel = w.CreateObject("Tutorial Panel " + std::to_string(p), canvas);
      panel->AddComponent<eng::RectTransform>();
      panel->SetActive(false);
      tutorial->tutorialMenus.push_back(panel);
    }
    for (int p = 0; p < 3; ++p) {
      eng::SceneObject* panel = w.CreateObject("Shop Panel " + std::to_string(p), canvas);
      panel->SetActive(false);
      // The place in this list is the number GetShopUI takes, and the accessors above find the
      // buttons by the name ButtonList and by child order. Renaming or reordering here breaks
      // them.
      ui->shopUI.push_back(panel);
      eng::SceneObject* list = w.CreateObject("ButtonList", panel);
      for (int b = 0; b < 2; ++b) {
        eng::SceneObject* o = w.CreateObject("Button " + std::to_string(b), list);
        o->AddComponent<eng::Image>();
        o->AddComponent<eng::Button>();
        auto* s = o->AddComponent<game::ShopButtonSetup>();
        s->sellText = w.CreateObject("Give", o)->AddComponent<eng::Text>();
        s->getText = w.CreateObject("Get", o)->AddComponent<eng::Text>();
      }
    }

    eng::SceneObject* roverObject = w.CreateObject("Rover");
    roverObject->tag = "Player";
    roverObject->AddComponent<eng::Rigidbody>()->SetConstraints(eng::kFreezeAll);
    // The same speed as level 0 of Movement, so a test that tells the default from a stored
    // upgrade must use a higher level; level 2 would give 7.5.
    roverObject->AddComponent<game::Motor>()->speed = kRoverSpeed;
    roverObject->AddComponent<game::MiningTimeManager>();

    // Makes a parent with three children, switched off at once. The shop components are added to
    // such children further down, so their data is filled in before the shops are switched on.
    auto parent = [&](const char* name, const char* child) {
      eng::SceneObject* o = w.CreateObject(name);
      for (int i = 0; i < 3; ++i) w.CreateObject(std::string(child) + " " + std::to_string(i), o)->SetActive(false);
      return o;
    };
    buildings->shops = parent("Shops", "Shop");
    buildings->shopBuildingSpots = parent("Shop Spots", "Shop Spot");
    buildings->finishedBuildings = parent("Finished Buildings", "Building");
    buildings->buildingSpots = parent("Building Spots", "Spot");

    auto* upgrades = buildings->shops->GetChild(1)->AddComponent<game::UpgradeShop>();
    upgrades->upgrades = roverUpgrades;
    buildings->upgradeShop = upgrades;

    eng::SceneObject* spawn = w.CreateObject("Alien Spawn");
    spawn->SetPosition(spawnAt);
    spawn->SetEulerAngles(eng::vec3(0, 90, 0));
    auto* aliens = buildings->shops->GetChild(2)->AddComponent<game::AlienShop>();
    aliens->upgrades = alienUpgrades;
    aliens->alienSizes = alienSizes;
    aliens->alienSpawnPoint = spawn;
    // Copied to a local and captured by value, so the template does not depend on the fixture.
    const eng::vec3 scale = alienTemplateScale;
    aliens->alienTemplate = eng::Template("Alien", [scale](eng::SceneObject& root) {
      root.name = "Alien";
      root.SetLayer(game::layers::kAlien);
      root.SetLocalScale(scale);
      root.AddComponent<eng::Rigidbody>()->SetConstraints(eng::kFreezeRotation);
      root.AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.4f));
      auto* m = root.AddComponent<game::Motor>();
      m->speed = 2;
      m->rotationSpeed = 6;
      auto* ai = root.AddComponent<game::AlienAI>();
      ai->animator = root.AddComponent<eng::Animator>();
    });
    buildings->alienShop = aliens;
  }
};

}  // namespace test_upgrades
