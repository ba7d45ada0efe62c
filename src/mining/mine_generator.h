#pragma once
// Lays out the mine: under every holder a grid of blocks of random type and random quarter
// turn, column by column (x outer, z inner); and rebuilds a holder from its saved layout.
#include <cstdint>
#include <string>
#include <vector>

#include "core/resource_type.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"

namespace game {

class MineGenerator final : public eng::Component {
 public:
  // A saved layout may hold at most this many times the records of a generated grid; the rest
  // of a damaged save is left out.
  static constexpr int kMaxRecordsPerGridBlock = 4;

  eng::Template stoneBlock;
  eng::Template coalBlock;
  eng::Template ironBlock;
  int coalChance = 0;  // percent
  int ironChance = 0;  // percent
  // The mine holders in index order; MineData saves and loads the same list.
  std::vector<eng::Ref<eng::SceneObject>> holders;
  float stepX = 1;  // scene units along the holder's local x
  float stepZ = 1;  // scene units along the holder's local z
  float minPosX = 0, maxPosX = 0;  // inclusive bounds of the local x
  float minPosZ = 0, maxPosZ = 0;  // inclusive bounds of the local z

  // A new grid under every holder, in index order.
  void Generate();
  // A new grid under one holder.
  void GenerateHolder(eng::SceneObject* holder);
  // Rebuilds the blocks of one holder from its saved layout; records that do not read are left
  // out and counted in *skipped. False, with nothing created, when the text is not a readable
  // layout, or holds no blocks where the grid places some.
  bool GenerateMineFromJSON(eng::SceneObject* holder, const std::string& json, std::size_t* skipped = nullptr);
  // Iron gives ironBlock, Coal coalBlock, every other value stoneBlock.
  const eng::Template& GetBlockOfType(ResourceType type) const;
  // Blocks in one holder's generated grid; 0 (with a warning) when the grid settings are unusable.
  std::int64_t GridBlockCount() const;

 private:
  const eng::Template& RandomTemplate();
  // A copy of `t` under `holder`, its components not yet awake: the caller places it and ends
  // the build.
  eng::SceneObject* CreateBlock(const eng::Template& t, eng::SceneObject* holder);
  // Coordinates of one axis from min to max inclusive, by repeated addition of the step.
  bool AxisValues(float min, float max, float step, const char* axis, std::vector<float>& out) const;
};

}  // namespace game
