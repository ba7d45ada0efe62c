/*
 * BuildMine creates the root, holders and manager inside one BeginBuild/EndBuild pair and fills
 * the generator's fields before the build ends. Block objects are not made here: the generator
 * receives templates whose builder function adds the block, its collider and its parts when a
 * template is instantiated. A test keeps the returned Mine, whose plain pointers lead into the
 * world passed in, so it must not be used after that world is gone. Blocks then reads back what
 * stands under a holder.
 */
#pragma once
// A small mine for tests: block templates of four quarter-column parts, holders under a "Mine"
// root, and the generator with its saved layout on one manager object.
#include <string>
#include <vector>

#include "core/layers.h"
#include "core/resource_type.h"
#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "mining/alien_mining.h"
#include "mining/block.h"
#include "mining/block_part.h"
#include "mining/mine_data.h"
#include "mining/mine_generator.h"

namespace test_mine {

inline constexpr int kPartLayer = game::layers::kBlockPart;
inline constexpr int kBlockShellLayer = game::layers::kBlockShell;

// A 1 x 1 x 1 block whose parts are 0.5 x 1 x 0.5 quarter columns (child 0 front-left).
inline eng::Template BlockTemplate(game::ResourceType type, eng::Template item = {}, int chance = 0, int parts = 4) {
  const std::string name = std::string(game::ResourceTypeName(type)) + " Block";
  // The builder captures by value because it can run after this function has returned, when
  // references to type, item and parts would dangle.
  return eng::Template(name, [=](eng::SceneObject& root) {
    root.SetLayer(kBlockShellLayer);
    auto* block = root.AddComponent<game::Block>();
    block->resourceType = type;
    block->storedResourceTemplate = item;
    block->chanceToGetResource = chance;
    root.AddComponent<eng::BoxCollider>();
    for (int i = 0; i < parts; ++i) {
      eng::SceneObject* part = root.world().CreateObject("Part " + std::to_string(i), &root);
      part->SetLayer(kPartLayer);
      // The remainder picks left or right and the quotient picks front or back: part 1 lands at
      // (0.25, 0.5, 0.25) and part 2 at (-0.25, 0.5, -0.25). With more than four parts, part 4
      // would fall on the same spot as part 2.
      part->SetLocalPosition(eng::vec3(i % 2 ? 0.25f : -0.25f, 0.5f, i / 2 ? -0.25f : 0.25f));
      part->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.5f, 1, 0.5f));
      part->AddComponent<game::BlockPart>();
      part->AddComponent<game::AlienMining>();
    }
  });
}

struct Mine {
  eng::SceneObject* root = nullptr;
  std::vector<eng::SceneObject*> holders;
  game::MineGenerator* generator = nullptr;
  game::MineData* data = nullptr;
};

struct Grid {
  // One set of bounds and one step serve both x and z, so the area is square.
  float min = 0, max = 2, step = 1;
  int coalChance = 30, ironChance = 35;
};

// Holder i sits at (4 i, 0, 0), turned by 30 i degrees about y.
inline Mine BuildMine(eng::World& world, int holderCount, Grid grid = {}) {
  Mine m;
  world.BeginBuild();
  m.root = world.CreateObject("Mine");
  m.root->tag = "Mine";
  for (int i = 0; i < holderCount; ++i) {
    eng::SceneObject* h = world.CreateObject("Holder " + std::to_string(i), m.root);
    h->SetLocalPosition(eng::vec3(4.0f * i, 0, 0));
    h->SetLocalEulerAngles(eng::vec3(0, 30.0f * i, 0));
    m.holders.push_back(h);
  }
  eng::SceneObject* manager = world.CreateObject("Mine Manager");
  m.generator = manager->AddComponent<game::MineGenerator>();
  m.generator->stoneBlock = BlockTemplate(game::ResourceType::Stone);
  m.generator->coalBlock = BlockTemplate(game::ResourceType::Coal);
  m.generator->ironBlock = BlockTemplate(game::ResourceType::Iron);
  m.generator->coalChance = grid.coalChance;
  m.generator->ironChance = grid.ironChance;
  for (auto* h : m.holders) m.generator->holders.emplace_back(h);
  m.generator->stepX = m.generator->stepZ = grid.step;
  m.generator->minPosX = m.generator->minPosZ = grid.min;
  m.generator->maxPosX = m.generator->maxPosZ = grid.max;
  m.data = manager->AddComponent<game::MineData>();
  world.EndBuild();
  return m;
}

// Looks at direct children alone and keeps their order, with one entry per child, so the result is
// as long as the holder's child count. The holder must not be null.
inline std::vector<game::Block*> Blocks(const eng::SceneObject* holder) {
  std::vector<game::Block*> out;
  for (const auto& child : holder->children()) out.push_back(child->GetComponent<game::Block>());
  return out;
}

}  // namespace test_mine
