// The buildings: six spots on the ground, the launch pad, the two generators with their piles,
// drop zones and panels, the three shop kiosks, and the BuildingManager that switches them by
// the tutorial stage and the saved shop flags.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "buildings/building_manager.h"
#include "buildings/building_spot.h"
#include "buildings/generator.h"
#include "buildings/generator_progress_ui.h"
#include "buildings/generator_ui.h"
#include "buildings/module_generator_tutorial.h"
#include "buildings/shop.h"
#include "core/trigger_enter_action.h"
#include "core/trigger_exit_action.h"
#include "core/trigger_stay_action.h"
#include "engine/collider.h"
#include "engine/tween_system.h"
#include "resources/stock.h"
#include "resources/stock_trigger.h"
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
using scene::AddMesh;
using scene::AddText;
using scene::AddRoverAction;
using scene::AddWorldPanel;
using scene::AddZone;
using scene::Bind;
using scene::Child;
using scene::MaterialPtr;
using scene::Part;

constexpr vec4 kPlate{0.1f, 0.12f, 0.18f, 1};  // opaque: the machines behind must not show through
constexpr vec4 kBarBack{0.02f, 0.03f, 0.06f, 0.8f};
constexpr vec4 kBarFill{0.98f, 0.78f, 0.25f, 1};

// Stone has no icon and yields an empty name. It is listed instead of a default case, so that a
// compiler can warn when a new resource type is not handled here.
const char* IconOf(ResourceType type) {
  switch (type) {
    case ResourceType::Coal: return "coal";
    case ResourceType::Iron: return "iron";
    case ResourceType::Battery: return "battery";
    case ResourceType::Module: return "module";
    case ResourceType::Stone: break;
  }
  return "";
}

// A building faces the camera (its front, +z, turned to world -z), so the player sees its piles,
// drop zones and panel while standing in front of it.
SceneObject* Building(eng::World& world, SceneObject* parent, std::string name, vec3 place) {
  SceneObject* o = Child(world, parent, std::move(name), place);
  // The half turn mirrors local x and z for whatever is placed under the building: a pile at local
  // x = 1, z = 2 stands at x = -1, z = -2 from the building's place.
  o->SetLocalEulerAngles({0, 180, 0});
  return o;
}

// A solid box the rover and items bump into.
void AddBody(eng::World& world, SceneObject* building, vec3 centre, vec3 size) {
  SceneObject* body = Child(world, building, "Body", centre);
  // The collider hangs on the building and not on its model, so it has its full size at once while
  // the model is still rising.
  body->SetLayer(layers::kGround);
  body->AddComponent<eng::BoxCollider>()->SetSize(size);
}

// The building grows up out of the ground once paid for.
void Rise(eng::World& world, SceneObject* model, float seconds) {
  auto* tweens = world.GetSystem<eng::TweenSystem>();
  // Leaving before the squash matters: without a tween system the model would otherwise stay
  // flattened at 2% of its height.
  if (!tweens || seconds <= 0) return;
  model->SetLocalScale({1, 0.02f, 1});
  tweens->Scale(model, vec3(1), seconds).SetEase(eng::Ease::OutBack);
}

// What tells one spot from another. The model belongs to the finished building, so that building
// has to be created before its spot.
struct SpotConfig {
  const char* name;
  vec3 place;
  float size;
  MaterialPtr material;
  ResourceType pays;
  int cost;
  BuildingType type;
  SceneObject* model;  // what rises when the spot is paid for
};

// A spot: a coloured marker with a label of the price, and a trigger that tries to build in
// every physics step while the rover stands on it.
SceneObject* BuildSpot(eng::World& world, SceneObject* parent, const PlanetTuning& t, const SpotConfig& c) {
  SceneObject* spotObject = Child(world, parent, c.name, c.place);
  AddMesh(spotObject, "pad", c.material, {c.size, 0.12f, c.size}, {0, 0.06f, 0});
  auto* spot = spotObject->AddComponent<BuildingSpot>();
  spot->resourceIcon = IconOf(c.pays);
  spot->resourceRequired = c.pays;
  spot->requiredAmount = c.cost;
  // The finished building is already in the scene, switched off, by the time its spot is made.
  spot->dontCreateCopy = true;
  spot->buildingType = c.type;

  SceneObject* label = AddWorldPanel(world, spotObject, "Label", {0, 1.6f, 0}, {210, 96});
  eng::Image* plate = AddImage(world, label, "Plate", "rounded", {0.5f, 0.5f}, {0, 0}, {210, 96}, kPlate);
  // Icon and count are created empty and handed to the spot, which already has the icon's name and
  // the price from the lines above.
  spot->requiredIcon = AddImage(world, plate->gameObject(), "Icon", "", {0, 0.5f}, {54, 0}, {72, 72});
  spot->requiredCount = AddText(world, plate->gameObject(), "Count", "", 60, {0, 0.5f}, {145, 0}, {120, 90}, eng::TextAlign::MiddleCenter);

  // The trigger covers 80% of the marker's width, so the rover has to be well on it: a marker of
  // size 3 gets a trigger of 2.4.
  SceneObject* zone = AddZone(world, spotObject, "Trigger", vec3(0), {c.size * 0.8f, 1, c.size * 0.8f});
  auto* stay = AddRoverAction<TriggerStayAction>(zone);
  // The callback outlives this function, so it takes copies: a Ref to the model, tested before
  // use, and the rise time instead of a reference to the tuning.
  eng::Ref<SceneObject> model(c.model);
  const float riseTime = t.buildings.riseTime;
  Bind(stay->action, spot, [model, riseTime](BuildingSpot& s) {
    s.Build();
    // The spot's own object being switched off after Build() is taken as the sign that the
    // building now stands. While the spot is still on, the attempt has not finished it and the
    // model is left alone.
    if (!s.gameObject()->activeSelf() && model) Rise(s.world(), model.get(), riseTime);
  }, std::string(c.name) + "'s build");
  spotObject->SetActive(false);
  return spotObject;
}

// Puts the Stock under the building but its tray under the model, so the tray rises with the
// machine while the pile's own transform is not touched by the tween.
Stock* AddPile(eng::World& world, SceneObject* building, SceneObject* model, ResourceType type, const PileTuning& p,
               const eng::Template& item, const MaterialPtr& tray) {
  SceneObject* o = Child(world, building, std::string(ResourceTypeName(type)) + " Pile", p.position);
  auto* pile = o->AddComponent<Stock>();
  pile->resourceType = type;
  pile->reservedDimensions = vec3(p.grid);
  pile->itemScale = p.itemScale;
  pile->spacing = p.spacing;
  pile->centerStockX = pile->centerStockZ = true;
  pile->resourceTemplate = item;
  // Items plus the gaps between them, one gap fewer than items: three items 0.5 wide with gaps of
  // 0.1 take 3 * 0.5 + 2 * 0.1 = 1.7. The tray adds 0.2, which makes it 1.9 wide.
  const vec3 footprint = vec3(p.grid) * p.itemScale + (vec3(p.grid) - vec3(1)) * p.spacing;
  Part(world, model, std::string(ResourceTypeName(type)) + " Tray", "box", tray,
       p.position - vec3(0, p.itemScale.y * 0.5f - 0.03f, 0), {footprint.x + 0.2f, 0.06f, footprint.z + 0.2f});
  return pile;
}

// One resource a generator consumes. The pile pointer leads into the tuning and is read just while
// the generator is being built, so it need not stay valid afterwards.
struct Input {
  ResourceType type;
  const PileTuning* pile;
  eng::Template item;
  int amount;
};

// Describes one generator for BuildGenerator. It needs at least one input, because the panel reads
// the first without a check, and the panel has rows for no more than two.
struct GeneratorConfig {
  const char* name;  // also the first half of its piles' save keys
  vec3 place;
  const char* mesh;
  MaterialPtr material;
  vec3 bodySize;
  // The order counts: it decides which input gets which panel row, and the module generator's
  // tutorial picks its piles by index.
  std::vector<Input> inputs;
  ResourceType product;
  const PileTuning* productPile;
  eng::Template productItem;
  float cooldown;
};

// A row of the generator panel: the input's icon and its count against what one item needs.
void AddPanelRow(eng::World& world, SceneObject* plate, const char* name, float y, eng::Ref<eng::Text>& count,
                 eng::Ref<eng::Image>& image) {
  // The count and image parameters are references to the panel's own fields, so this function both
  // builds the row and connects it to the GeneratorUI.
  SceneObject* row = Child(world, plate, name, vec3(0));
  scene::AddRect(row, {0.36f, y}, {0, 0}, {190, 70});
  image = AddImage(world, row, "Icon", "", {0, 0.5f}, {34, 0}, {60, 60});
  count = AddText(world, row, "Count", "", 46, {0, 0.5f}, {125, 0}, {120, 64}, eng::TextAlign::MiddleCenter);
}

// The panel over a generator: the inputs' counts, an arrow to the product, and the progress bar.
void BuildGeneratorPanel(eng::World& world, SceneObject* building, Generator* generator, const GeneratorConfig& c,
                         const PlanetTuning& t) {
  // A second input makes the panel taller and moves the first row up to make room.
  const bool two = c.inputs.size() > 1;
  const vec2 size{320, two ? 220.0f : 160.0f};
  // Over the product's pile, clear of the machine: on the screen's right, away from the counters
  // in the top left corner, whichever zone the rover stands in.
  SceneObject* panel = AddWorldPanel(world, building, "Panel", {c.productPile->position.x, two ? 2.95f : 2.7f, 1.5f}, size);
  eng::Image* plateImage = AddImage(world, panel, "Plate", "rounded", {0.5f, 0.5f}, {0, 0}, size, kPlate);
  SceneObject* plate = plateImage->gameObject();
  auto* ui = panel->AddComponent<GeneratorUI>();
  ui->generator = generator;
  // The plate, not the world panel around it, is handed over as the canvas. Rows, arrow, result
  // and bar are all its children, so scaling it takes them along.
  ui->canvas = plate->GetComponent<eng::RectTransform>();
  ui->normalScale = vec3(t.buildings.panelNormalScale);
  ui->increasedScale = vec3(t.buildings.panelIncreasedScale);
  ui->backToNormalScaleCooldown = t.buildings.panelBackToNormalScaleCooldown;
  AddPanelRow(world, plate, "Row 1", two ? 0.74f : 0.6f, ui->requirementCount1, ui->requirementImage1);
  // The second row is made even for a single input, so that its count and image are set in either
  // case. Further down the whole row, the parent of the count's object, is then switched off.
  AddPanelRow(world, plate, "Row 2", 0.42f, ui->requirementCount2, ui->requirementImage2);
  ui->requirementIcon1 = IconOf(c.inputs[0].type);
  if (two)
    ui->requirementIcon2 = IconOf(c.inputs[1].type);
  else
    ui->requirementCount2->gameObject()->parent()->SetActive(false);
  // With two rows the arrow and result sit halfway between them, (0.74 + 0.42) / 2 = 0.58; with
  // one they share its height of 0.6.
  const float middle = two ? 0.58f : 0.6f;
  AddImage(world, plate, "Arrow", "arrow", {0.7f, middle}, {0, 0}, {44, 44})->gameObject()->SetLocalEulerAngles({0, 0, 90});
  ui->resultIcon = IconOf(c.product);
  ui->resultImage = AddImage(world, plate, "Result", "", {0.86f, middle}, {0, 0}, {76, 76});

  AddImage(world, plate, "Bar", "rounded", {0.5f, 0}, {0, 30}, {276, 24}, kBarBack);
  // Same anchor and offset as the bar's back but 12 narrower and 10 lower, which leaves a rim of 6
  // at the ends and 5 above and below.
  eng::Image* fill = AddImage(world, plate, "Bar Fill", "", {0.5f, 0}, {0, 30}, {264, 14}, kBarFill);
  fill->fillMethod = eng::FillMethod::Horizontal;
  fill->fillAmount = 0;
  auto* progress = panel->AddComponent<GeneratorProgressUI>();
  progress->progressBar = fill;
  // The link runs both ways: the panel got its generator above, and the generator gets its panel
  // and progress bar here. BuildGenerator relies on generatorUI being set when it binds the
  // listeners.
  generator->generatorUI = ui;
  generator->progressUI = progress;
}

// Builds a generator in an order its parts depend on: the machine first, then a pile and a zone
// for each input and for the product, then the panel, and last the listeners that join the input
// piles to the panel.
SceneObject* BuildGenerator(eng::World& world, SceneObject* parent, const PlanetTuning& t, const GeneratorConfig& c,
                            const PlanetMaterials& m) {
  SceneObject* root = Building(world, parent, c.name, c.place);
  // Model and body are both set back by 0.35, towards the rear, which leaves more room in front
  // for the piles and zones.
  SceneObject* model = Part(world, root, "Model", c.mesh, c.material, {0, 0, -0.35f}, vec3(1));
  AddBody(world, root, {0, c.bodySize.y * 0.5f, -0.35f}, c.bodySize);
  auto* generator = root->AddComponent<Generator>();
  generator->generateCooldown = c.cooldown;
  generator->generatedItemTemplate = c.productItem;

  // Each pile has its drop zone in front of it, as wide as the pile and at least the tuned size;
  // standing in one hands over or takes that pile's items.
  const vec3 zoneSize = t.buildings.dropZoneSize;
  // Taken from the product's pile for all zones, so that they form one row even if the piles
  // differ in depth. With the pile at z = 1 and zones 1.2 deep, the centre is at 1 + 0.6 + 0.45 =
  // 2.05 and the near edge at 1.45.
  const float zoneZ = c.productPile->position.z + zoneSize.z * 0.5f + 0.45f;
  auto addZone = [&](Stock* pile, const PileTuning& p, const char* what, const MaterialPtr& mark) {
    // Three items 0.5 wide with gaps of 0.1 need 1.7, plus 0.6 of margin makes 2.3; a tuned width
    // of 1.5 would give way to that, one of 3 would win.
    const float width = std::max(zoneSize.x, p.grid.x * p.itemScale.x + (p.grid.x - 1) * p.spacing.x + 0.6f);
    const vec3 place{p.position.x, 0, zoneZ}, size{width, zoneSize.y, zoneSize.z};
    const std::string name = std::string(ResourceTypeName(pile->resourceType)) + " " + what;
    // The mark and the trigger get the same place and size, so the player sees the area that
    // reacts.
    Part(world, root, name + " Mark", "drop_zone", mark, place, size);
    SceneObject* zone = AddZone(world, root, name + " Zone", place, size);
    auto* transfer = zone->AddComponent<StockTrigger>();
    transfer->transferItemCooldown = t.items.transferItemCooldown;
    return std::pair{zone, transfer};
  };
  for (const Input& in : c.inputs) {
    Stock* pile = AddPile(world, root, model, in.type, *in.pile, in.item, m.launchPad);
    // Appended in the order of the config, which the tutorial's indices in BuildBuildings depend
    // on.
    generator->requiredResources.push_back({in.type, in.amount, pile});
    auto [zone, transfer] = addZone(pile, *in.pile, "Input", c.material);
    // The pile is captured by value as a Ref, because the loop's variable is gone by the time the
    // rover drives in.
    Bind(AddRoverAction<TriggerStayAction>(zone)->action, transfer,
         [p = eng::Ref<Stock>(pile)](StockTrigger& s) { s.GetFromPlayerOverTime(p.get()); }, std::string(c.name) + "'s input");
  }
  Stock* output = AddPile(world, root, model, c.product, *c.productPile, c.productItem, m.launchPad);
  generator->generatedItemsStock = output;
  // The product's zone works the other way round: the same kind of trigger, but bound to hand
  // items to the player instead of taking them.
  auto [zone, collect] = addZone(output, *c.productPile, "Output", m.roverTrim);
  Bind(AddRoverAction<TriggerStayAction>(zone)->action, collect,
       [p = eng::Ref<Stock>(output)](StockTrigger& s) { s.GiveToPlayerOverTime(p.get()); }, std::string(c.name) + "'s output");

  BuildGeneratorPanel(world, root, generator, c, t);
  // This has to come after BuildGeneratorPanel, which sets generatorUI. The product's pile is not
  // bound here, since the panel counts inputs.
  for (const RequiredResource& in : generator->requiredResources)
    Bind(in.fromStock->itemCountChangedListener, generator->generatorUI.get(), [](GeneratorUI& ui) { ui.RefreshUI(true); },
         std::string(c.name) + "'s panel");
  root->SetActive(false);
  return root;
}

// Builds the deck and hands the building on to BuildLaunchPadRocket for the rocket. Unlike the
// generators and kiosks, the pad gets no solid box from this function.
SceneObject* BuildLaunchPad(eng::World& world, SceneObject* parent, const PlanetTuning& t, const PlanetMaterials& m,
                           const PlanetTemplates& templates) {
  // The tower stands at the back, the far side from the camera, so the deck stays in view.
  SceneObject* root = Building(world, parent, "Launch Pad", t.planet.launchPad);
  const float size = t.buildings.launchPadSize;
  // The tuned size stretches the deck in x and z; its height keeps a factor of 1.
  Part(world, root, "Model", "launch_pad", m.launchPad, vec3(0), {size, 1, size});
  BuildLaunchPadRocket(world, root, t, templates);
  root->SetActive(false);
  return root;
}

SceneObject* BuildKiosk(eng::World& world, SceneObject* parent, const char* name, vec3 place, const char* mesh,
                        const MaterialPtr& material) {
  SceneObject* root = Building(world, parent, name, place);
  Part(world, root, "Model", mesh, material, vec3(0), vec3(1));
  // All three kiosks share this box, whatever their mesh. Its centre is at half its height of 2,
  // so it stands on the ground.
  AddBody(world, root, {0, 1, 0}, {2.4f, 2, 1.8f});
  root->SetActive(false);
  return root;
}

// Where the rover stands to trade: in front of the kiosk's counter.
SceneObject* AddCounterZone(eng::World& world, SceneObject* kiosk, const MaterialPtr& material) {
  // The zone reaches from z = 1.85 - 0.75 = 1.1 to 2.6, while the kiosk's box ends at 0.9. The gap
  // of 0.2 keeps the trigger clear of the solid body; a deeper body needs this moved as well.
  const vec3 place{0, 0, 1.85f}, size{2.4f, 1, 1.5f};
  Part(world, kiosk, "Counter Mark", "drop_zone", material, place, size);
  return AddZone(world, kiosk, "Counter Zone", place, size);
}

// Makes one line of the shop's offer. It is filled in here and returned as const, so whoever
// shares it can read but not change it.
std::shared_ptr<const ShopItemProperties> Offer(ResourceType type, int amount, int price) {
  auto p = std::make_shared<ShopItemProperties>();
  p->type = type;
  p->amountRequired = amount;
  p->price = price;
  p->sellIcon = IconOf(type);
  p->getIcon = "crystal";  // the wallet's icon
  return p;
}

}  // namespace

// Creates the manager and its four groups, then the buildings, then the spots, because each spot
// needs the model of its finished building. The buildings and spots start switched off.
SceneObject* BuildBuildings(eng::World& world, const PlanetTuning& t, const PlanetMaterials& m, const PlanetTemplates& templates) {
  SceneObject* root = world.CreateObject("Buildings");
  auto* manager = root->AddComponent<BuildingManager>();
  SceneObject* finished = Child(world, root, "Finished Buildings", vec3(0));
  SceneObject* spots = Child(world, root, "Building Spots", vec3(0));
  SceneObject* shops = Child(world, root, "Shops", vec3(0));
  SceneObject* shopSpots = Child(world, root, "Shop Spots", vec3(0));
  manager->finishedBuildings = finished;
  manager->buildingSpots = spots;
  manager->shops = shops;
  manager->shopBuildingSpots = shopSpots;

  const auto& b = t.buildings;
  SceneObject* launchPad = BuildLaunchPad(world, finished, t, m, templates);
  SceneObject* batteryGenerator = BuildGenerator(
      world, finished, t,
      {"BatteryGenerator", t.planet.batteryGenerator, "battery_generator", m.batteryGenerator, {2.6f, 2.4f, 1.8f},
       {{ResourceType::Coal, &b.batteryGeneratorCoal, templates.coalItem, b.batteryCoalInput}},
       ResourceType::Battery, &b.batteryGeneratorBattery, templates.batteryItem, b.batteryGenerateCooldown},
      m);
  SceneObject* moduleGenerator = BuildGenerator(
      world, finished, t,
      {"ModuleGenerator", t.planet.moduleGenerator, "module_generator", m.moduleGenerator, {3.2f, 2.4f, 2.0f},
       {{ResourceType::Battery, &b.moduleGeneratorBattery, templates.batteryItem, b.moduleBatteryInput},
        {ResourceType::Iron, &b.moduleGeneratorIron, templates.ironItem, b.moduleIronInput}},
       ResourceType::Module, &b.moduleGeneratorModule, templates.moduleItem, b.moduleGenerateCooldown},
      m);
  auto* tutorial = moduleGenerator->AddComponent<ModuleGeneratorTutorial>();
  // The indices follow the inputs in the config above: 0 is the battery pile, 1 the iron pile.
  // Reordering them there would swap the tutorial's two stocks.
  const auto& moduleInputs = moduleGenerator->GetComponent<Generator>()->requiredResources;
  tutorial->batteryStock = moduleInputs[0].fromStock;
  tutorial->ironStock = moduleInputs[1].fromStock;
  // A second listener on the same piles, next to the panel refresh that BuildGenerator has bound.
  for (const RequiredResource& in : moduleInputs)
    Bind(in.fromStock->itemCountChangedListener, tutorial, [](ModuleGeneratorTutorial& m) { m.RefreshTutorialUI(); },
         "the module generator's tutorial counts");
  for (SceneObject* g : {batteryGenerator, moduleGenerator}) manager->generators.emplace_back(g->GetComponent<Generator>());

  SceneObject* resourceShop = BuildKiosk(world, shops, "Resource Shop", t.planet.resourceShop, "kiosk_resource", m.resourceShop);
  SceneObject* zone = AddCounterZone(world, resourceShop, m.resourceShop);
  auto* shop = resourceShop->AddComponent<Shop>();
  shop->shopIndex = 0;
  // Each tuple holds type, amount and price, in the order Offer takes them. The other two members
  // of a shop item start out empty.
  for (const auto& [type, amount, price] : {std::tuple{ResourceType::Coal, b.shopCoalAmount, b.shopCoalPrice},
                                            std::tuple{ResourceType::Iron, b.shopIronAmount, b.shopIronPrice},
                                            std::tuple{ResourceType::Battery, b.shopBatteryAmount, b.shopBatteryPrice}})
    shop->items.push_back({Offer(type, amount, price), {}, {}});
  // Enter and exit, not the stay action used for piles and spots: the panel has to open once per
  // visit and close when the rover leaves, not be opened again in each physics step.
  Bind(AddRoverAction<TriggerEnterAction>(zone)->action, shop, [](Shop& s) { s.EnableUI(true); }, "the resource shop's panel");
  Bind(AddRoverAction<TriggerExitAction>(zone)->action, shop, [](Shop& s) { s.EnableUI(false); }, "the resource shop's panel");
  // These two kiosks get just a model and a body here, with neither a counter zone nor a Shop of
  // their own.
  SceneObject* upgradeShop = BuildKiosk(world, shops, "Upgrade Shop", t.planet.upgradeShop, "kiosk_upgrade", m.upgradeShop);
  SceneObject* alienShop = BuildKiosk(world, shops, "Alien Shop", t.planet.alienShop, "kiosk_alien", m.alienShop);

  // Finds the part by its name, so the launch pad, generator and kiosk builders must all go on
  // calling it "Model".
  auto model = [](SceneObject* building) { return building->FindChild("Model"); };
  // Each spot uses the same tuned place as its building, so the marker lies where the building
  // will stand. The pad's marker also takes the deck's size, while the others share one spot size.
  const SpotConfig mainSpots[] = {
      {"Launch Pad Spot", t.planet.launchPad, b.launchPadSize, m.launchPad, ResourceType::Iron, b.launchPadCost,
       BuildingType::Launch_Pad, model(launchPad)},
      {"Battery Generator Spot", t.planet.batteryGenerator, b.spotSize, m.batteryGenerator, ResourceType::Coal, b.batteryGeneratorCost,
       BuildingType::Battery_Generator, model(batteryGenerator)},
      {"Module Generator Spot", t.planet.moduleGenerator, b.spotSize, m.moduleGenerator, ResourceType::Coal, b.moduleGeneratorCost,
       BuildingType::Module_Generator, model(moduleGenerator)},
  };
  for (const SpotConfig& c : mainSpots) BuildSpot(world, spots, t, c);
  // Kept apart from the main spots because the manager holds the shop spots as a group of their
  // own.
  const SpotConfig shopSpotConfigs[] = {
      {"Resource Shop Spot", t.planet.resourceShop, b.spotSize, m.resourceShop, ResourceType::Coal, b.resourceShopCost,
       BuildingType::Resource_Shop, model(resourceShop)},
      {"Upgrade Shop Spot", t.planet.upgradeShop, b.spotSize, m.upgradeShop, ResourceType::Iron, b.upgradeShopCost,
       BuildingType::Upgrades_Shop, model(upgradeShop)},
      {"Alien Shop Spot", t.planet.alienShop, b.spotSize, m.alienShop, ResourceType::Battery, b.alienShopCost, BuildingType::Alien_Shop,
       model(alienShop)},
  };
  for (const SpotConfig& c : shopSpotConfigs) BuildSpot(world, shopSpots, t, c);

  SceneObject* spawn = Child(world, root, "Alien Spawn Point", t.planet.alienSpawn);
  AddMesh(spawn, "crater", m.alienShop, {1.6f, 0.5f, 1.6f});
  // Called last, when the manager has its groups and generators and the kiosks and the spawn point
  // exist.
  BuildUpgradeShops(world, t, m, manager, spawn, templates.alien);
  return root;
}

}  // namespace game
