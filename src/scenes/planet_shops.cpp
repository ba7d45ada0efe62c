// The upgrade and alien shops: their components on the kiosks, the counters that open their
// panels, and the panels themselves (one card per shop with a button per upgrade: its name and
// level, the price in money and the gain of the next level, or "MAX").
#include <string>

#include "buildings/alien_shop.h"
#include "buildings/building_manager.h"
#include "buildings/shop_button_setup.h"
#include "buildings/upgrade_shop.h"
#include "core/trigger_enter_action.h"
#include "core/trigger_exit_action.h"
#include "engine/button.h"
#include "engine/collider.h"
#include "mining/difficulty_tester.h"
#include "mining/mining_difficulty_manager.h"
#include "scenes/planet_layers.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec2;
using eng::vec3;
using eng::vec4;
using scene::AddImage;
using scene::AddText;
using scene::Bind;

constexpr vec4 kCard{0.08f, 0.1f, 0.16f, 0.86f};
constexpr vec4 kUpgradeButton{0.31f, 0.56f, 0.88f, 1};
constexpr vec4 kAlienButton{0.65f, 0.42f, 0.88f, 1};
constexpr vec2 kButtonSize{440, 84};

// Builds one upgrade's starting state from its tuning. The level is set last, with the price and
// gain tables already filled in, and starts at 0, which WriteLevels shows as 1.
UpgradeOptions Options(const char* name, const UpgradeTuning& t) {
  UpgradeOptions u;
  u.upgradeName = name;
  u.maxLevel = t.maxLevel;
  u.priceLevels = t.priceLevels;
  u.upgradeLevels = t.upgradeLevels;
  u.SetLevel(0);
  return u;
}

// Where the rover stands to shop: in front of the kiosk's counter, set off by the body alone.
SceneObject* AddCounter(eng::World& world, SceneObject* kiosk, const scene::MaterialPtr& material) {
  // Mark and trigger share this place and size, so the rover is served where the mark is drawn: x
  // -1.2 to 1.2 and z 1.1 to 2.6 in the kiosk's space.
  const vec3 place{0, 0, 1.85f}, size{2.4f, 1, 1.5f};
  scene::Part(world, kiosk, "Counter Mark", "drop_zone", material, place, size);
  // Raised by half the height, 0.5, so the box spans y 0 to 1 instead of reaching half its height
  // below the kiosk's origin.
  SceneObject* zone = scene::Child(world, kiosk, "Counter Zone", place + vec3(0, size.y * 0.5f, 0));
  zone->SetLayer(layers::kTrigger);
  auto* box = zone->AddComponent<eng::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(true);
  return zone;
}

// BindCounter puts both an enter and an exit action on the same zone through this, so the panel
// opens and closes under one filter of layer and tag.
template <class Action>
Action* RoverAction(SceneObject* zone) {
  auto* action = zone->AddComponent<Action>();
  action->collideWithLayer = {layers::kRoverBody};
  action->collideWithTags = {"Player"};
  return action;
}

// Each button's "Level n" line, written whenever the panel opens and after every purchase.
void WriteLevels(SceneObject* panel, const std::vector<UpgradeOptions>& upgrades) {
  // Found by name, so "ButtonList" here and in BuildUpgradePanel must stay the same; a shop
  // without a panel is skipped quietly.
  SceneObject* list = panel ? panel->FindChild("ButtonList") : nullptr;
  if (!list) return;
  // Upgrades and buttons are paired by position, and the shorter list ends the loop. Levels count
  // from 0 but are shown from 1: level 0 with a top level of 4 reads "Level 1/5".
  for (std::size_t i = 0; i < upgrades.size() && i < list->children().size(); ++i)
    if (SceneObject* label = list->GetChild(static_cast<int>(i))->FindChild("Level"))
      if (auto* text = label->GetComponent<eng::Text>())
        text->text = "Level " + std::to_string(upgrades[i].level + 1) + "/" + std::to_string(upgrades[i].TopLevel() + 1);
}

// Opens the panel while the rover stands at the counter; every opening and purchase rewrites
// the levels.
template <class ShopType>
void BindCounter(SceneObject* zone, ShopType* shop, const std::string& what) {
  // The handlers read shopUI when they run, not while binding, so the shop can be given its panel
  // after this call.
  Bind(RoverAction<TriggerEnterAction>(zone)->action, shop,
       [](ShopType& s) {
         s.EnableUI(true);
         WriteLevels(s.shopUI.get(), s.upgrades);
       },
       what + "'s panel");
  Bind(RoverAction<TriggerExitAction>(zone)->action, shop, [](ShopType& s) { s.EnableUI(false); }, what + "'s panel");
  Bind(shop->interaction, shop, [](ShopType& s) { WriteLevels(s.shopUI.get(), s.upgrades); }, what + "'s levels");
}

void AddUpgradeButton(eng::World& world, SceneObject* list, int index, const char* title, vec4 color) {
  // Rows are 96 apart and 84 high, which leaves a gap of 12: the first sits at -116, the second at
  // -212.
  eng::Image* plate = AddImage(world, list, "Upgrade " + std::to_string(index), "rounded", {0.5f, 1},
                               {0, -116 - 96 * static_cast<float>(index)}, kButtonSize, color);
  SceneObject* button = plate->gameObject();
  button->AddComponent<eng::Button>();
  auto* setup = button->AddComponent<ShopButtonSetup>();
  AddText(world, button, "Name", title, 34, {0, 0.5f}, {110, 14}, {200, 44}, eng::TextAlign::MiddleLeft);
  // Left empty because WriteLevels fills it, finding it by the name "Level".
  AddText(world, button, "Level", "", 24, {0, 0.5f}, {110, -20}, {200, 32}, eng::TextAlign::MiddleLeft, {1, 1, 1, 0.8f});
  // From the player's side the gain is what they get and the price is what they give, hence
  // getText and sellText.
  setup->getText = AddText(world, button, "Gain", "", 34, {0.5f, 0.5f}, {50, 0}, {100, 60}, eng::TextAlign::MiddleCenter);
  setup->sellText = AddText(world, button, "Price", "", 36, {1, 0.5f}, {-90, 0}, {110, 60}, eng::TextAlign::MiddleRight);
  AddImage(world, button, "Money", "crystal", {1, 0.5f}, {-20, 0}, {40, 40});
  // Only the plate keeps taking the pointer, so a tap on a text or the crystal still counts as a
  // tap on the button.
  for (eng::Graphic* g : button->GetComponentsInChildren<eng::Graphic>())
    if (g != plate) g->raycastTarget = false;
}

}  // namespace

SceneObject* BuildUpgradePanel(eng::World& world, SceneObject* canvas, const char* name, const char* title,
                               const std::vector<const char*>& upgrades, bool alien) {
  // Each upgrade adds 96, the row spacing in AddUpgradeButton, so the room below the last button
  // stays equal: one upgrade gives a height of 186, two give 282. Change both together.
  const vec2 size{500, 90 + 96 * static_cast<float>(upgrades.size())};
  eng::Image* card = AddImage(world, canvas, name, "rounded", {0.5f, 0}, {0, 40}, size, kCard, {0.5f, 0});
  SceneObject* panel = card->gameObject();
  AddText(world, panel, "Title", title, 38, {0.5f, 1}, {0, -44}, {440, 56}, eng::TextAlign::MiddleCenter);
  SceneObject* list = scene::AddPanel(world, panel, "ButtonList");
  for (std::size_t i = 0; i < upgrades.size(); ++i)
    AddUpgradeButton(world, list, static_cast<int>(i), upgrades[i], alien ? kAlienButton : kUpgradeButton);
  // Starts hidden; the counter's enter action shows it through EnableUI.
  panel->SetActive(false);
  return panel;
}

void BuildUpgradeShops(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m, BuildingManager* manager,
                       SceneObject* spawnPoint, const eng::Template& alien) {
  const auto& b = t.buildings;
  // The manager and its shops object must exist, with the kiosks already in order: child 1 for
  // upgrades, child 2 for aliens. Each shopIndex repeats that child index.
  SceneObject* upgradeKiosk = manager->shops->GetChild(1);
  auto* upgrades = upgradeKiosk->AddComponent<UpgradeShop>();
  upgrades->shopIndex = 1;
  // Keep this order in step with the titles BuildShopPanels passes, "Speed" then "Drill", since
  // levels are written to buttons by position.
  upgrades->upgrades = {Options("Movement", b.movement), Options("Drill", b.drill)};
  upgrades->popScale = vec3(b.popScale);
  upgrades->animationTime = b.popTime;
  BindCounter(AddCounter(world, upgradeKiosk, m.upgradeShop), upgrades, "the upgrade shop");
  manager->upgradeShop = upgrades;

  SceneObject* alienKiosk = manager->shops->GetChild(2);
  auto* aliens = alienKiosk->AddComponent<AlienShop>();
  aliens->shopIndex = 2;
  aliens->upgrades = {Options("Miner", b.miner)};
  aliens->alienSizes = b.alienSizes;
  aliens->alienSpawnPoint = spawnPoint;
  aliens->alienTemplate = alien;
  BindCounter(AddCounter(world, alienKiosk, m.alienShop), aliens, "the alien shop");
  manager->alienShop = aliens;

  // For play-testing: sets the difficulty and the drill's level from a developer button.
  if (SceneObject* mine = world.FindWithTag("Mine")) {
    // Needs the mine to be in the world already; without an object tagged "Mine" no tester is
    // added.
    auto* tester = mine->AddComponent<DifficultyTester>();
    tester->miningDifficultyManager = mine->GetComponent<MiningDifficultyManager>();
    tester->upgradeShop = upgrades;
  }
}

}  // namespace game
