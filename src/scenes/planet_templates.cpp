// The templates of the planet scene: resource items, the bonus crystal and the mine's blocks.
#include "core/trigger_enter_action.h"
#include "core/trigger_stay_action.h"
#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "mining/alien_mining.h"
#include "mining/block.h"
#include "mining/block_part.h"
#include "player/rotate.h"
#include "resources/attract_resource.h"
#include "resources/collect_resource_trigger.h"
#include "resources/enable_resource_trigger_delay.h"
#include "resources/remove_resource_physics.h"
#include "resources/resource_physics.h"
#include "resources/resource_stored.h"
#include "resources/scale_resource.h"
#include "resources/sink_resource.h"
#include "resources/transition_resource.h"
#include "scenes/planet_layers.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using scene::MaterialPtr;

// A block is four quarter columns of this size, side by side on a unit cell.
constexpr vec3 kPartSize{0.5f, 1, 0.5f};

// The visual of an item: its first child, scaled to the item's size (piles rescale it).
void AddVisual(SceneObject& root, const char* mesh, const MaterialPtr& material, vec3 size) {
  SceneObject* gfx = root.world().CreateObject("GFX", &root);
  gfx->SetLocalScale(size);
  scene::AddMesh(gfx, mesh, material);
}

// What every item that enters a pile carries.
TransitionResource* AddPileBehaviours(SceneObject& root, ResourceType type, const PlanetTuning::Items& items) {
  root.AddComponent<ResourceStored>()->type = type;
  auto* transition = root.AddComponent<TransitionResource>();
  transition->transitionSpeed = items.transitionSpeed;
  transition->transitionTime = items.transitionTime;
  root.AddComponent<ScaleResource>();
  return transition;
}

// Thrown up and away from the rover, then pulled back to it.
void AddGroundPhysics(SceneObject& root, const PlanetTuning::Items& items) {
  auto* rb = root.AddComponent<eng::Rigidbody>();
  rb->SetMass(items.mass);
  rb->SetDrag(items.damping);
  root.AddComponent<eng::BoxCollider>()->SetSize(vec3(items.boxSize));
  auto* physics = root.AddComponent<ResourcePhysics>();
  physics->startThrowForce = items.startThrowForce;
  physics->upwardsForce = items.upwardsForce;
  physics->startTorque = items.startTorque;
  auto* attract = root.AddComponent<AttractResource>();
  attract->attractionSpeed = items.attractionForce;
  attract->attractionDelay = items.attractionTime;
  root.AddComponent<SinkResource>()->lifetime = items.unclaimedLifetime;
}

}  // namespace

eng::Template GroundItemTemplate(ResourceType type, const PlanetTuning& tuning, const MaterialPtr& material, const char* mesh) {
  const PlanetTuning::Items items = tuning.items;
  return eng::Template(std::string(ResourceTypeName(type)) + " Item", [=](SceneObject& root) {
    eng::World& world = root.world();
    root.SetLayer(layers::kItem);
    AddVisual(root, mesh, material, vec3(items.boxSize));
    TransitionResource* transition = AddPileBehaviours(root, type, items);
    AddGroundPhysics(root, items);
    auto* removePhysics = root.AddComponent<RemoveResourcePhysics>();

    // The pick-up: a sphere that only the rover's body sets off, switched on after the delay. It
    // tries again in every step while the rover stands in it, so a full pile that empties takes
    // the item then. Only an item that joined the pile loses its ground physics.
    SceneObject* pickup = world.CreateObject("Pickup", &root);
    pickup->SetLayer(layers::kTrigger);
    auto* sphere = pickup->AddComponent<eng::SphereCollider>();
    sphere->SetRadius(items.pickupRadius);
    sphere->SetTrigger(true);
    auto* stay = pickup->AddComponent<TriggerStayAction>();
    stay->collideWithLayer = {layers::kRoverBody};
    stay->collideWithTags = {"Player"};
    eng::Ref<RemoveResourcePhysics> remove(removePhysics);
    scene::Bind(stay->action, transition, [remove](TransitionResource& t) {
      t.TransitionToInventory();
      if (t.IsHeld() && remove) remove->RemovePhysics();
    }, "pick-up of a " + std::string(ResourceTypeName(type)) + " item");
    pickup->SetActive(false);
    transition->playerTrigger = pickup;
    root.AddComponent<CollectResourceTrigger>()->trigger = pickup;
    root.AddComponent<EnableResourceTriggerDelay>()->delay = items.triggerDelay;
  });
}

eng::Template PileItemTemplate(ResourceType type, const PlanetTuning& tuning, const MaterialPtr& material, const char* mesh, vec3 size) {
  const PlanetTuning::Items items = tuning.items;
  return eng::Template(std::string(ResourceTypeName(type)) + " Item", [=](SceneObject& root) {
    AddVisual(root, mesh, material, size);
    AddPileBehaviours(root, type, items);
  });
}

eng::Template CrystalTemplate(const PlanetTuning& tuning, const MaterialPtr& material) {
  const PlanetTuning::Items items = tuning.items;
  return eng::Template("Crystal", [=](SceneObject& root) {
    root.SetLayer(layers::kBonus);
    AddVisual(root, "crystal", material, vec3(items.boxSize * 1.2f, items.boxSize * 1.6f, items.boxSize * 1.2f));
    // It turns on its own axis as it lies there, catching the eye.
    root.FindChild("GFX")->AddComponent<Rotate>()->eulerAngles = {0, 150, 0};
    AddGroundPhysics(root, items);
  });
}

eng::Template BlockTemplate(ResourceType type, const PlanetTuning& tuning, const MaterialPtr& material, const MaterialPtr& ore,
                            const char* oreMesh, eng::Template item) {
  const PlanetTuning::Mine mine = tuning.mine;
  return eng::Template(std::string(ResourceTypeName(type)) + " Block", [=](SceneObject& root) {
    eng::World& world = root.world();
    root.SetLayer(layers::kBlockShell);
    auto* block = root.AddComponent<Block>();
    block->resourceType = type;
    block->storedResourceTemplate = item;
    block->chanceToGetResource = item ? mine.chanceToGetResource : 0;
    block->resourceSpawnPositionOffset = mine.resourceSpawnPositionOffset;
    BreakApartOnLastPart(block, type);
    // The shell keeps items off an untouched block; it goes when a miner first touches a part,
    // so items fall into the holes the drill makes.
    auto* shell = root.AddComponent<eng::BoxCollider>();
    shell->SetCenter({0, 0.5f, 0});
    const vec3 places[4] = {{-0.25f, 0.5f, 0.25f}, {0.25f, 0.5f, 0.25f}, {-0.25f, 0.5f, -0.25f}, {0.25f, 0.5f, -0.25f}};
    for (int i = 0; i < 4; ++i) {
      SceneObject* part = scene::Child(world, &root, "Part " + std::to_string(i), places[i]);
      part->SetLayer(layers::kBlockPart);
      part->AddComponent<eng::BoxCollider>()->SetSize(kPartSize);
      part->AddComponent<BlockPart>();
      part->AddComponent<AlienMining>();
      // The look fills the collider exactly, so neighbouring parts leave no crack to the ground.
      scene::AddMesh(part, "block_part", material, kPartSize);
      if (ore) scene::AddMesh(part, oreMesh, ore, vec3(0.2f), {0.04f * (i % 2 ? 1 : -1), 0.5f, 0.04f * (i / 2 ? -1 : 1)});
      auto* touched = part->AddComponent<TriggerEnterAction>();
      touched->isTriggerVolume = false;
      touched->triggerOnce = true;
      touched->collideWithLayer = {layers::kDrill, layers::kAlien};
      scene::Bind(touched->action, block, [](Block& b) { b.EnableParts(); }, "a block's first touch");
    }
  });
}

PlanetTemplates PlanetTemplates::Make(const PlanetTuning& t, const PlanetMaterials& m) {
  PlanetTemplates p;
  p.coalItem = GroundItemTemplate(ResourceType::Coal, t, m.coal, "coal");
  p.ironItem = GroundItemTemplate(ResourceType::Iron, t, m.iron, "iron");
  p.batteryItem = PileItemTemplate(ResourceType::Battery, t, m.battery, "battery", t.rover.batteryPile.itemScale);
  p.moduleItem = RocketModuleTemplate(t, m);
  p.crystal = CrystalTemplate(t, m.crystal);
  p.stoneBlock = BlockTemplate(ResourceType::Stone, t, m.stoneBlock, nullptr, nullptr, {});
  p.coalBlock = BlockTemplate(ResourceType::Coal, t, m.coalBlock, m.coal, "coal_ore", p.coalItem);
  p.ironBlock = BlockTemplate(ResourceType::Iron, t, m.ironBlock, m.iron, "iron_ore", p.ironItem);
  p.alien = AlienTemplate(t, m);
  return p;
}

}  // namespace game
