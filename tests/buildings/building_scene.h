/*
 * Gives each test a fresh world whose scene is built in code and whose saved data sits in memory.
 * A test first sets the fixture's members (stage, prices, cooldowns, stored keys) and then calls
 * Begin, which writes the stage, loads the scene through Build and steps one frame. The short
 * accessors reach the objects through the managers' instance pointers and by child index, so they
 * need a loaded scene, and references taken before a reload must be fetched again. The store
 * belongs to the fixture and not to the scene, so what one load saves is what the next one reads.
 */
#pragma once
// A small planet for the building tests, as a scene that reloads over one store: the flow and
// store managers, the building manager, the tutorial with its seven panels and five counters,
// the rover with its inventory and four piles, the six spots and six buildings under their four
// parents (all switched off, as the scene starts), both generators with their piles, panels and
// bars, the resource shop with its three offers and panel, and two saved shops that count their
// calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "buildings/building_manager.h"
#include "buildings/building_spot.h"
#include "buildings/generator.h"
#include "buildings/generator_progress_ui.h"
#include "buildings/generator_ui.h"
#include "buildings/module_generator_tutorial.h"
#include "buildings/saved_shop.h"
#include "buildings/shop.h"
#include "buildings/shop_button_setup.h"
#include "core/money_manager.h"
#include "core/progress_manager.h"
#include "core/save_load_manager.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "resources/inventory.h"
#include "resources/resource_scene.h"
#include "services/tutorial_manager.h"

namespace test_buildings {

using game::ResourceType;

// Stands in for the upgrade and alien shops: counts its calls and keeps one stored level.
class CountingShop final : public game::SavedShop {
 public:
  // Empty until the scene builder assigns it, just after the component is added.
  std::string key;
  // Tests also write this directly, to see what a later Save stores or a reset clears.
  int level = 0;
  int saves = 0, loads = 0, resets = 0;
  // Writes the level even if Load never ran: with 2 stored and no Load, the level is still 0 and
  // the save replaces the 2 by 0.
  void Save() override {
    ++saves;
    world().prefs()->SetInt(key, level);
  }
  // An absent key loads as level 0.
  void Load() override {
    ++loads;
    level = world().prefs()->GetInt(key, 0);
  }
  // Clears the level in memory and leaves the stored one until the next Save.
  void ResetProgress() override {
    ++resets;
    level = 0;
  }
};

// Prices of the six spots. The scene builder copies them into the spots, so a change counts from
// the next load on.
struct Costs {
  int launchPad = 10, batteryGenerator = 10, moduleGenerator = 10;  // iron, coal, coal
  int resourceShop = 15, upgradeShop = 20, alienShop = 10;         // coal, iron, batteries
};

// Fixture for the building tests: owns the store and the world, and loads the scene when the test
// asks for it, not in the constructor.
class BuildingTest : public ::testing::Test {
 public:
  // The twelve active flags: main spots, shop spots, main buildings, shops.
  struct Shown {
    // The index is the child index under the parent: launch pad, battery generator, module
    // generator for the main pair, and resource, upgrade, alien for the shop pair.
    bool mainSpots[3], shopSpots[3], mainBuildings[3], shops[3];
  };

 protected:
  // Step of one frame in seconds: 50 frames make one second of game time.
  static constexpr float kDt = 0.02f;

  // Registers the systems and the scene but loads nothing, so a test can still change any setting
  // before Begin.
  BuildingTest() {
    world.SetPrefs(&store);
    // The scene has no ground, so with gravity a dynamic body added by a test would fall.
    world.AddSystem<eng::PhysicsWorld>(world).SetGravity(eng::vec3(0));
    world.AddSystem<eng::TweenSystem>(world);
    // The builder reads the fixture's members when the scene loads, not here, and runs again at
    // each load.
    world.AddScene({"Planet", [this](eng::World& w) { Build(w); }});
  }

  // Loads the scene and runs its first frame, in which the progress loads.
  void Begin() {
    // Must come before the load, because the first frame reads the progress. With the default of 7
    // a stage saved by an earlier scene is overwritten here; a test that wants to keep it clears
    // the member.
    if (stage) store.SetInt("TutorialStage", *stage);
    world.LoadSceneNow(0);
    world.Frame(kDt);
  }
  // The same steps as the first start, including the write of the stage; all other keys stay as
  // the last scene left them.
  void Reload() { Begin(); }

  // Adding 0.5 rounds to the nearest frame, so a quotient just below a whole number does not lose
  // one: 0.6 s gives 30 frames.
  void RunSeconds(double seconds) { world.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }

  // Adds `n` items of `type` to the rover, as collected items would.
  void Give(ResourceType type, int n) { inventory().GetStock(type)->Populate(n); }

  // The instance pointers are dereferenced unchecked, so these need a loaded scene that still has
  // the manager.
  static game::BuildingManager& manager() { return *game::BuildingManager::instance; }
  static game::TutorialManager& tutorial() { return *game::TutorialManager::instance; }
  static game::Inventory& inventory() { return *game::Inventory::instance; }
  static game::BuildingSpot& mainSpot(int i) {
    return *manager().GetBuildingSpot(i)->GetComponent<game::BuildingSpot>();
  }
  // Goes through the parent's children, since the shop spots hang under a parent of their own.
  static game::BuildingSpot& shopSpot(int i) {
    return *manager().shopBuildingSpots->GetChild(i)->GetComponent<game::BuildingSpot>();
  }
  static eng::SceneObject& shopObject(int i) { return *manager().shops->GetChild(i); }
  // Index 0 is the one shop that the builder gives a Shop component.
  static game::Shop& resourceShop() { return *shopObject(0).GetComponent<game::Shop>(); }
  // The cast holds because the builder puts a CountingShop into this reference; a test that resets
  // the reference must not call this afterwards.
  static CountingShop& upgradeShop() { return static_cast<CountingShop&>(*manager().upgradeShop); }
  static CountingShop& alienShop() { return static_cast<CountingShop&>(*manager().alienShop); }
  // Position in the manager's list, which is the order the builder makes the generators in. It is
  // one less than the main building index, as the launch pad has no generator.
  static game::Generator& batteryGenerator() { return *manager().generators[0]; }
  static game::Generator& moduleGenerator() { return *manager().generators[1]; }
  // The index follows the order of the required resources: for the module generator 0 is batteries
  // and 1 is iron.
  static game::Stock& input(game::Generator& g, int i) { return *g.requiredResources[static_cast<std::size_t>(i)].fromStock; }
  static game::Stock& output(game::Generator& g) { return *g.generatedItemsStock; }
  // Row 0 is the first label; any other number gives the second.
  static eng::Text& rowText(game::Generator& g, int row) {
    return *(row == 0 ? g.generatorUI->requirementCount1 : g.generatorUI->requirementCount2);
  }
  static float bar(game::Generator& g) { return g.progressUI->progressBar->fillAmount; }
  static eng::SceneObject& offerButton(int i) { return *resourceShop().shopButtonsHolder->GetChild(i); }
  int money() const { return game::MoneyManager::instance->money; }

  // Reads each object's own flag, so a switched-off parent does not change the result.
  static Shown Visible() {
    Shown s{};
    for (int i = 0; i < 3; ++i) {
      s.mainSpots[i] = manager().buildingSpots->GetChild(i)->activeSelf();
      s.shopSpots[i] = manager().shopBuildingSpots->GetChild(i)->activeSelf();
      s.mainBuildings[i] = manager().finishedBuildings->GetChild(i)->activeSelf();
      s.shops[i] = manager().shops->GetChild(i)->activeSelf();
    }
    return s;
  }

  // The tutorial stage stored before every load; none leaves the store's own.
  std::optional<int> stage = 7;
  // Run at the end of the builder, for the objects of one test.
  std::function<void(eng::World&)> extra;
  // Like the cooldowns below, read while the scene is built; set it before Begin.
  Costs costs;
  // Seconds per item. A test that checks stored piles sets 1000, so that no production changes the
  // counts while it runs.
  float batteryCooldown = 1.5f;
  float moduleCooldown = 5;
  // Members are destroyed in reverse order, so the world goes first, while the store it points to
  // and the log still exist.
  eng::LogCapture log;
  eng::MemoryPrefStore store;
  eng::World world;

 private:
  // Creates every object and sets the references between them by hand. The order of creation
  // matters: it fixes the child indexes the accessors use, and the tutorial is wired last because
  // it borrows spots made further up.
  void Build(eng::World& w) {
    using test_resources::AddPile;
    using test_resources::ItemTemplate;
    using test_resources::PileSettings;

    eng::SceneObject* managers = w.CreateObject("Managers");
    managers->AddComponent<game::ProgressManager>();
    managers->AddComponent<game::SaveLoadManager>();
    managers->AddComponent<game::MoneyManager>();
    auto* ui = managers->AddComponent<game::UIManager>();
    auto* buildings = managers->AddComponent<game::BuildingManager>();
    auto* tutorial = managers->AddComponent<game::TutorialManager>();

    // The interface: the resource counters and the three shop panels, the first with its buttons.
    eng::SceneObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    // There is no counter for modules, although the rover also has a pile for them.
    for (ResourceType t : {ResourceType::Coal, ResourceType::Iron, ResourceType::Battery}) {
      eng::SceneObject* counter = w.CreateObject(std::string(game::ResourceTypeName(t)) + " Counter", canvas);
      ui->resources.push_back({t, counter, counter->AddComponent<eng::Text>()});
    }
    ui->crystalsUI = w.CreateObject("Crystals", canvas);
    for (int p = 0; p < 3; ++p) {
      eng::SceneObject* panel = w.CreateObject("Shop Panel " + std::to_string(p), canvas);
      panel->SetActive(false);
      ui->shopUI.push_back(panel);
      // The buttons go into panel 0 alone; the other two panels stay empty.
      if (p != 0) continue;
      eng::SceneObject* list = w.CreateObject("ButtonList", panel);
      // As many buttons as the resource shop gets offers below.
      for (int b = 0; b < 3; ++b) {
        eng::SceneObject* button = w.CreateObject("Offer " + std::to_string(b), list);
        button->AddComponent<eng::Image>();
        button->AddComponent<eng::Button>();
        auto* setup = button->AddComponent<game::ShopButtonSetup>();
        setup->sellText = w.CreateObject("Give", button)->AddComponent<eng::Text>();
        setup->sellIcon = w.CreateObject("Give Icon", button)->AddComponent<eng::Image>();
        setup->getText = w.CreateObject("Get", button)->AddComponent<eng::Text>();
        setup->getIcon = w.CreateObject("Get Icon", button)->AddComponent<eng::Image>();
      }
    }

    // The tutorial's panels, each with one counter label or none, all hidden as the scene starts.
    eng::Ref<eng::Text>* counters[7][2] = {{&tutorial->coalCollectedDisplay, &tutorial->ironCollectedDisplay},
                                           {},
                                           {},
                                           {&tutorial->batteriesGeneratedDisplay},
                                           {},
                                           {&tutorial->batteriesInGeneratorDisplay, &tutorial->ironInGeneratorDisplay},
                                           {}};
    // The table holds addresses of the tutorial's own reference fields, so an assignment through
    // it fills the tutorial. Panels 0 and 5 get two labels and panel 3 one, five in all; the null
    // entries are skipped.
    for (int p = 0; p < 7; ++p) {
      eng::SceneObject* panel = w.CreateObject("Tutorial Panel " + std::to_string(p), canvas);
      panel->AddComponent<eng::RectTransform>()->anchoredPosition = eng::vec2(20, 300);
      panel->SetActive(false);
      tutorial->tutorialMenus.push_back(panel);
      for (int c = 0; c < 2; ++c)
        if (counters[p][c]) *counters[p][c] = w.CreateObject("Counter " + std::to_string(c), panel)->AddComponent<eng::Text>();
    }
    tutorial->popUpTime = 0.2f;

    eng::SceneObject* rover = w.CreateObject("Rover");
    // The stay actions in the spot tests react to this tag.
    rover->tag = "Player";
    auto* inv = rover->AddComponent<game::Inventory>();
    game::Stock* piles[4];
    // The order must match the four assignments after the loop, which pick the piles by index.
    const ResourceType carried[4] = {ResourceType::Coal, ResourceType::Iron, ResourceType::Battery, ResourceType::Module};
    for (int i = 0; i < 4; ++i) {
      PileSettings s;
      s.type = carried[i];
      s.isInventory = true;
      // Room for 4 * 5 * 2 = 40 items, the most a test can give of one type.
      s.dimensions = eng::vec3(4, 5, 2);
      s.item = ItemTemplate(carried[i]);
      piles[i] = AddPile(w, rover, std::string(game::ResourceTypeName(carried[i])) + " Pile", s);
    }
    inv->coalStock = piles[0];
    inv->ironStock = piles[1];
    inv->batteryStock = piles[2];
    inv->moduleStock = piles[3];

    auto parent = [&](const char* name) { return w.CreateObject(name); };
    // Returns the object, so that creating it, switching it off and adding a component fit in one
    // expression.
    auto off = [](eng::SceneObject* o) {
      o->SetActive(false);
      return o;
    };
    // Makes a switched-off spot. Its child index is the order of the calls for one parent, so new
    // spots belong after the existing three.
    auto spot = [&](eng::SceneObject* under, const char* name, eng::vec3 at, ResourceType type, int cost,
                    game::BuildingType building) {
      eng::SceneObject* o = off(w.CreateObject(name, under));
      o->SetPosition(at);
      auto* s = o->AddComponent<game::BuildingSpot>();
      s->resourceIcon = std::string(game::ResourceTypeName(type)) + " Icon";
      s->resourceRequired = type;
      s->requiredAmount = cost;
      // A paid spot then raises the building that already stands in the scene, instead of creating
      // one from a template.
      s->dontCreateCopy = true;
      s->buildingType = building;
      s->requiredCount = w.CreateObject("Count", o)->AddComponent<eng::Text>();
      s->requiredIcon = w.CreateObject("Icon", o)->AddComponent<eng::Image>();
    };

    // Shops, by shop index.
    buildings->shops = parent("Shops");
    // Created in shop index order: resource 0, upgrade 1, alien 2.
    eng::SceneObject* resource = off(w.CreateObject("Resource Shop", buildings->shops.get()));
    // The same place as the shop's spot below, so the shop appears where it was paid for.
    resource->SetPosition(eng::vec3(-14, 0, -14));
    auto* shop = resource->AddComponent<game::Shop>();
    // The properties are filled by position, so the order of the values must follow the fields of
    // the struct.
    auto offer = [](ResourceType type, int amount, int price) {
      game::ShopItem item;
      item.properties = std::make_shared<game::ShopItemProperties>(
          game::ShopItemProperties{type, amount, price, std::string(game::ResourceTypeName(type)) + " Icon", "Money Icon"});
      return item;
    };
    shop->items.push_back(offer(ResourceType::Coal, 10, 10));
    shop->items.push_back(offer(ResourceType::Iron, 10, 15));
    shop->items.push_back(offer(ResourceType::Battery, 5, 20));
    auto* upgrades = off(w.CreateObject("Upgrade Shop", buildings->shops.get()))->AddComponent<CountingShop>();
    upgrades->key = "Upgrade Drill";
    // The manager refers to the same component that sits on child 1, so the calls it makes show up
    // in the counters the tests read.
    buildings->upgradeShop = upgrades;
    auto* aliens = off(w.CreateObject("Alien Shop", buildings->shops.get()))->AddComponent<CountingShop>();
    aliens->key = "Alien Miner";
    buildings->alienShop = aliens;

    buildings->shopBuildingSpots = parent("Shop Spots");
    // The same order as the shops above: spot i belongs to shop i.
    spot(buildings->shopBuildingSpots.get(), "Resource Shop Spot", {-14, 0, -14}, ResourceType::Coal, costs.resourceShop,
         game::BuildingType::Resource_Shop);
    spot(buildings->shopBuildingSpots.get(), "Upgrade Shop Spot", {14, 0, -14}, ResourceType::Iron, costs.upgradeShop,
         game::BuildingType::Upgrades_Shop);
    spot(buildings->shopBuildingSpots.get(), "Alien Shop Spot", {0, 0, -21}, ResourceType::Battery, costs.alienShop,
         game::BuildingType::Alien_Shop);

    // Main buildings, by main building index; the generators with their piles and panels.
    buildings->finishedBuildings = parent("Finished Buildings");
    // Main building 0. It has no component, as the tests look at its active flag alone.
    off(w.CreateObject("Launch Pad", buildings->finishedBuildings.get()))->SetPosition(eng::vec3(0, 0, -12));
    // Makes a switched-off generator with its piles and panel. The two lists run in parallel, so
    // they need equal length, and one or two entries: the first fills row 1 and the panel has no
    // third row.
    auto generator = [&](const char* name, eng::vec3 at, std::vector<ResourceType> inputs, std::vector<int> amounts,
                         ResourceType product, float cooldown) {
      eng::SceneObject* o = off(w.CreateObject(name, buildings->finishedBuildings.get()));
      o->SetPosition(at);
      auto* g = o->AddComponent<game::Generator>();
      for (std::size_t i = 0; i < inputs.size(); ++i) {
        PileSettings s;
        s.type = inputs[i];
        s.dimensions = eng::vec3(2, 5, 2);  // 20
        s.item = ItemTemplate(inputs[i]);
        // The entry and its pile share an index, on which the accessors and the panel rows rely.
        g->requiredResources.push_back({inputs[i], amounts[i], AddPile(w, o, std::string("Input ") + ResourceTypeName(inputs[i]), s)});
      }
      PileSettings out;
      out.type = product;
      // A small pile, so a test can fill it with four products and see production stop.
      out.dimensions = eng::vec3(1, 4, 1);  // 4
      out.item = ItemTemplate(product);
      g->generatedItemsStock = AddPile(w, o, "Output", out);
      g->generateCooldown = cooldown;
      g->generatedItemTemplate = ItemTemplate(product);

      eng::SceneObject* panel = w.CreateObject("Panel", o);
      panel->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
      auto* view = panel->AddComponent<game::GeneratorUI>();
      view->generator = g;
      view->canvas = panel->AddComponent<eng::RectTransform>();
      view->normalScale = eng::vec3(1);
      view->increasedScale = eng::vec3(1.2f);
      view->backToNormalScaleCooldown = 0.3f;
      view->resultIcon = std::string(game::ResourceTypeName(product)) + " Icon";
      view->resultImage = w.CreateObject("Result", panel)->AddComponent<eng::Image>();
      eng::SceneObject* row1 = w.CreateObject("Row 1", panel);
      view->requirementCount1 = w.CreateObject("Count", row1)->AddComponent<eng::Text>();
      view->requirementIcon1 = std::string(game::ResourceTypeName(inputs[0])) + " Icon";
      view->requirementImage1 = w.CreateObject("Icon", row1)->AddComponent<eng::Image>();
      // Built for one input too, so that the tests can read its label; the row is then switched
      // off and its label is left alone.
      eng::SceneObject* row2 = w.CreateObject("Row 2", panel);
      view->requirementCount2 = w.CreateObject("Count", row2)->AddComponent<eng::Text>();
      view->requirementImage2 = w.CreateObject("Icon", row2)->AddComponent<eng::Image>();
      if (inputs.size() > 1)
        view->requirementIcon2 = std::string(game::ResourceTypeName(inputs[1])) + " Icon";
      else
        row2->SetActive(false);
      g->generatorUI = view;
      eng::SceneObject* barObject = w.CreateObject("Bar", panel);
      auto* progress = barObject->AddComponent<game::GeneratorProgressUI>();
      progress->progressBar = barObject->AddComponent<eng::Image>();
      // Empty until production moves it.
      progress->progressBar->fillAmount = 0;
      g->progressUI = progress;
      // This order decides which generator the accessors return.
      buildings->generators.push_back(g);
      return g;
    };
    // One coal per battery, so a full input of 20 lasts for 20 batteries, far more than the output
    // holds.
    generator("BatteryGenerator", {-10, 0, -4}, {ResourceType::Coal}, {1}, ResourceType::Battery, batteryCooldown);
    // A full input covers four modules by its 20 batteries but two by its 20 iron.
    game::Generator* modules = generator("ModuleGenerator", {10, 0, -4}, {ResourceType::Battery, ResourceType::Iron},
                                         {5, 10}, ResourceType::Module, moduleCooldown);
    auto* reporter = modules->gameObject()->AddComponent<game::ModuleGeneratorTutorial>();
    // Indexes 0 and 1 follow the order of the inputs passed above, batteries before iron.
    reporter->batteryStock = modules->requiredResources[0].fromStock;
    reporter->ironStock = modules->requiredResources[1].fromStock;

    buildings->buildingSpots = parent("Building Spots");
    // Each spot shares its position and its index with the main building it leads to.
    spot(buildings->buildingSpots.get(), "Launch Pad Spot", {0, 0, -12}, ResourceType::Iron, costs.launchPad,
         game::BuildingType::Launch_Pad);
    spot(buildings->buildingSpots.get(), "Battery Generator Spot", {-10, 0, -4}, ResourceType::Coal, costs.batteryGenerator,
         game::BuildingType::Battery_Generator);
    spot(buildings->buildingSpots.get(), "Module Generator Spot", {10, 0, -4}, ResourceType::Coal, costs.moduleGenerator,
         game::BuildingType::Module_Generator);

    // The tutorial and the building manager share these spots, so both switch the same objects.
    tutorial->launchPadBuildingSpot = buildings->buildingSpots->GetChild(0);
    tutorial->batteryGeneratorBuildingSpot = buildings->buildingSpots->GetChild(1);
    tutorial->moduleGeneratorBuildingSpot = buildings->buildingSpots->GetChild(2);
    // This is the parent of the shop spots, not of the shops themselves.
    tutorial->shops = buildings->shopBuildingSpots;
    tutorial->tutorialArrow = off(w.CreateObject("Tutorial Arrow"));
    tutorial->generatorStockArrow = off(w.CreateObject("Generator Marker"));
    // Runs last, so it finds the whole scene, and before the first frame. It runs again at each
    // reload.
    if (extra) extra(w);
  }
};

}  // namespace test_buildings
