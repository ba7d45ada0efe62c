/*
 * Puts together a world in which inventory code can run without the full game. The Scene
 * constructor sets the store and the systems, then creates and connects managers, counters, rover
 * and piles inside one build, so a test can use it as soon as it is constructed. AddPile and
 * ItemTemplate do the repeated work and can also be used alone. The pointers in Scene lead to
 * objects that live in its world and are of no use after it.
 */
#pragma once
// A small scene for the resource tests: the store and interface managers, a rover tagged
// "Player" with its inventory and four piles, and item templates.
#include <string>

#include "core/money_manager.h"
#include "core/resource_ui.h"
#include "core/save_load_manager.h"
#include "core/ui_manager.h"
#include "engine/physics_world.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "resources/inventory.h"
#include "resources/resource_stored.h"
#include "resources/scale_resource.h"
#include "resources/stock.h"
#include "resources/transition_resource.h"

namespace test_resources {

// The values that AddPile copies onto a new Stock. The default dimensions give 2 x 2 x 2 = 8
// places.
struct PileSettings {
  game::ResourceType type = game::ResourceType::Coal;
  bool isInventory = false;
  eng::vec3 dimensions{2, 2, 2};
  eng::vec3 itemScale{0.2f};
  eng::vec3 spacing{0};
  bool centre = false;
  eng::Template item;
};

// An item: ResourceStored, TransitionResource and ScaleResource, with its visual as first child.
inline eng::Template ItemTemplate(game::ResourceType type, float transitionSpeed = 12) {
  // Captures by value, because the template runs this later, when the arguments of ItemTemplate
  // are gone.
  return eng::Template(std::string(game::ResourceTypeName(type)) + " Item", [=](eng::SceneObject& root) {
    // Created before anything else is added, which makes the visual the first child.
    root.world().CreateObject("GFX", &root);
    root.AddComponent<game::ResourceStored>()->type = type;
    root.AddComponent<game::TransitionResource>()->transitionSpeed = transitionSpeed;
    root.AddComponent<game::ScaleResource>();
  });
}

// A pile on a child of `parent`, created with its settings in place (call inside a build).
inline game::Stock* AddPile(eng::World& world, eng::SceneObject* parent, const std::string& name, const PileSettings& s) {
  eng::SceneObject* o = world.CreateObject(name, parent);
  auto* pile = o->AddComponent<game::Stock>();
  pile->resourceType = s.type;
  pile->isInventory = s.isInventory;
  pile->reservedDimensions = s.dimensions;
  pile->itemScale = s.itemScale;
  pile->spacing = s.spacing;
  // One setting centres the pile along both x and z.
  pile->centerStockX = pile->centerStockZ = s.centre;
  pile->resourceTemplate = s.item;
  return pile;
}

struct Scene {
  // Only the width of the piles can be chosen; the other two dimensions stay 2. The default of 3
  // gives 3 x 2 x 2 = 12 places in each pile.
  explicit Scene(int capacityX = 3) {
    // The store is set before any manager exists, so the managers cannot start without it.
    world.SetPrefs(&store);
    world.AddSystem<eng::PhysicsWorld>(world);
    tweens = &world.AddSystem<eng::TweenSystem>(world);
    world.BeginBuild();
    eng::SceneObject* managers = world.CreateObject("Managers");
    saveLoad = managers->AddComponent<game::SaveLoadManager>();
    money = managers->AddComponent<game::MoneyManager>();
    ui = managers->AddComponent<game::UIManager>();
    eng::SceneObject* canvas = world.CreateObject("Canvas");
    for (game::ResourceType t : {game::ResourceType::Coal, game::ResourceType::Iron, game::ResourceType::Battery}) {
      eng::SceneObject* counter = world.CreateObject(std::string(game::ResourceTypeName(t)) + " Counter", canvas);
      // The counter object is both the thing shown or hidden and the holder of the text, so hiding
      // it hides the number too.
      ui->resources.push_back({t, counter, counter->AddComponent<eng::Text>()});
    }
    ui->crystalsUI = world.CreateObject("Crystals", canvas);

    rover = world.CreateObject("Rover");
    rover->tag = "Player";
    inventory = rover->AddComponent<game::Inventory>();
    const game::ResourceType types[4] = {game::ResourceType::Coal, game::ResourceType::Iron,
                                         game::ResourceType::Battery, game::ResourceType::Module};
    game::Stock* piles[4];
    for (int i = 0; i < 4; ++i) {
      PileSettings s;
      s.type = types[i];
      s.isInventory = true;
      s.dimensions = eng::vec3(capacityX, 2, 2);
      // The pile and its template get the same type, so the items a pile creates for itself match
      // it.
      s.item = ItemTemplate(types[i]);
      piles[i] = AddPile(world, rover, std::string(game::ResourceTypeName(types[i])) + " Pile", s);
    }
    // The indexes follow the order of types[] above. Changing one without the other would connect
    // a pile of the wrong type.
    inventory->coalStock = piles[0];
    inventory->ironStock = piles[1];
    inventory->batteryStock = piles[2];
    inventory->moduleStock = piles[3];
    world.EndBuild();
  }

  // Dereferences the result without a check, so use it only for the four types that have a pile;
  // for Stone GetStock returns null.
  game::Stock& Pile(game::ResourceType t) const { return *inventory->GetStock(t); }
  std::string CounterText(game::ResourceType t) const {
    for (const auto& r : ui->resources)
      if (r.type == t) return r.resourceAmount->text;
    // Reached for a type without a counter, such as Module. No counter text in use looks like
    // this, so a wrong type fails clearly.
    return "?";
  }
  bool CounterShown(game::ResourceType t) const {
    for (const auto& r : ui->resources)
      if (r.type == t) return r.uiReference->activeSelf();
    // False stands for a hidden counter and also for a type that has none.
    return false;
  }

  eng::World world;
  eng::MemoryPrefStore store;
  eng::TweenSystem* tweens = nullptr;
  game::SaveLoadManager* saveLoad = nullptr;
  game::MoneyManager* money = nullptr;
  game::UIManager* ui = nullptr;
  eng::SceneObject* rover = nullptr;
  game::Inventory* inventory = nullptr;
};

}  // namespace test_resources
