/*
 * Fills holders with blocks, either as a random grid or from saved records. Both ways go through
 * CreateBlock inside a BeginBuild and EndBuild pair, and a block's placement and part states must
 * be finished before its build ends. AxisValues supplies the coordinates for generation and for
 * GridBlockCount, so the size used to judge a saved layout matches the grid that would be
 * generated. Random choices draw on the world's shared generator, so the order of the grid loops
 * affects the result.
 */
#include "mining/mine_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/collider.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/world.h"
#include "mining/block.h"
#include "mining/block_data.h"

namespace game {

bool MineGenerator::AxisValues(float min, float max, float step, const char* axis, std::vector<float>& out) const {
  out.clear();
  // Written as !(step > 0) so that a NaN step is refused as well. A minimum above the maximum is
  // not an error: it gives an empty list and returns true.
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(min) || !std::isfinite(max)) {
    eng::log::Warning(std::string("the mine grid's ") + axis + " step is not above 0 or its bounds are not finite; " +
                      "no blocks are generated");
    return false;
  }
  // From -1 to 1 with step 0.5 this gives -1, -0.5, 0, 0.5 and 1: five values, both ends included.
  for (float v = min; v <= max; v += step) {
    out.push_back(v);
    // A float cannot hold every small increase: 16777216 + 1 gives 16777216 again. Without this
    // check the loop would never end and the list would keep growing.
    if (v + step == v) {
      eng::log::Warning(std::string("the mine grid's ") + axis + " step is too small to advance; the grid stops");
      break;
    }
  }
  return true;
}

std::int64_t MineGenerator::GridBlockCount() const {
  std::vector<float> xs, zs;
  if (!AxisValues(minPosX, maxPosX, stepX, "x", xs) || !AxisValues(minPosZ, maxPosZ, stepZ, "z", zs)) return 0;
  return static_cast<std::int64_t>(xs.size()) * static_cast<std::int64_t>(zs.size());
}

const eng::Template& MineGenerator::GetBlockOfType(ResourceType type) const {
  if (type == ResourceType::Iron) return ironBlock;
  if (type == ResourceType::Coal) return coalBlock;
  return stoneBlock;
}

// With coalChance 20 and ironChance 30, a roll of 80 or more gives coal, 50 to 79 iron and
// anything lower stone. Coal is tested first, so when the chances add up to more than 100 it keeps
// its full share, iron gets what is left and stone none.
const eng::Template& MineGenerator::RandomTemplate() {
  const int r = world().random().Range(0, 100);
  if (r >= 100 - coalChance) return coalBlock;
  if (r >= 100 - coalChance - ironChance) return ironBlock;
  return stoneBlock;
}

void MineGenerator::Generate() {
  for (std::size_t i = 0; i < holders.size(); ++i) {
    if (!holders[i]) {
      eng::log::Warning("mine holder " + std::to_string(i) + " is missing; no blocks are generated for it");
      continue;
    }
    GenerateHolder(holders[i].get());
  }
}

// Each copy is placed, turned and parented inside one build, so its colliders enter the physics
// world where the block stands: thousands of blocks created at the origin and moved afterwards
// would first overlap one another there.
eng::SceneObject* MineGenerator::CreateBlock(const eng::Template& t, eng::SceneObject* holder) {
  eng::SceneObject* copy = world().Instantiate(t, holder);
  // As if parented keeping the copy's world placement: its world scale stays the template's.
  const eng::vec3 ps = holder->lossyScale();
  // The holder's scale is divided out: under a holder of scale 2, a template of scale 1 gets a
  // local scale of 0.5 and so stays 1 in the world. An axis where the holder's scale is 0 gets 0
  // instead of a division by zero.
  const eng::vec3 s = copy->localScale();
  copy->SetLocalScale(eng::vec3(ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0));
  return copy;
}

void MineGenerator::GenerateHolder(eng::SceneObject* holder) {
  if (!holder) return;
  std::vector<float> xs, zs;
  if (!AxisValues(minPosX, maxPosX, stepX, "x", xs) || !AxisValues(minPosZ, maxPosZ, stepZ, "z", zs)) return;
  eng::World& w = world();
  bool warned = false;
  for (float x : xs) {
    for (float z : zs) {
      const eng::Template& t = RandomTemplate();
      if (!t) {
        if (!warned) eng::log::Warning("the mine generator lacks a block template; those blocks are left out");
        warned = true;
        continue;
      }
      w.BeginBuild();
      eng::SceneObject* copy = CreateBlock(t, holder);
      copy->SetLocalPosition(eng::vec3(x, 0, z));
      // The facing is set before the random turn, because setting it afterwards would overwrite
      // that turn.
      copy->SetRotation(eng::LookRotation(holder->forward()));
      if (Block* block = copy->GetComponent<Block>()) block->RandomizeRotation();
      w.EndBuild();
    }
  }
}

// Reads the whole text and checks it before creating any block, so every false return leaves the
// holder untouched and the caller free to generate a new grid. Existing children are not removed.
bool MineGenerator::GenerateMineFromJSON(eng::SceneObject* holder, const std::string& json, std::size_t* skipped) {
  std::size_t bad = 0;
  if (skipped) *skipped = 0;
  if (!holder) return false;
  // The game writes the compact form; anything else (edited by hand, damaged) takes the general reader.
  std::optional<std::vector<BlockData>> records(std::in_place);
  // The general reader's result replaces whatever the compact reader may have put in the list
  // before giving up. Only this path can count bad records.
  if (!ReadCompactLayout(json, *records)) records = eng::JsonHelper::FromJsonSkippingBadItems<BlockData>(json, &bad);
  if (!records) return false;
  if (skipped) *skipped = bad;
  // A holder saved without blocks where the grid places some lost them to damage, not to play.
  if (records->empty() && GridBlockCount() > 0) {
    // With every record unreadable the caller calls the text unreadable.
    if (bad == 0)
      eng::log::Warning("the saved layout of '" + holder->name + "' holds no blocks where the grid places " +
                      std::to_string(GridBlockCount()));
    return false;
  }
  // A 5 by 3 grid has 15 blocks, so at most 60 records are built, taken in their saved order.
  const std::int64_t cap = GridBlockCount() * kMaxRecordsPerGridBlock;
  std::size_t count = records->size();
  if (static_cast<std::int64_t>(count) > cap) {
    eng::log::Warning("the saved layout of '" + holder->name + "' has " + std::to_string(count) +
                      " blocks, more than the mine can hold; only the first " + std::to_string(cap) + " are built");
    count = static_cast<std::size_t>(cap);
  }
  eng::World& w = world();
  bool warnedTemplate = false, warnedParts = false;
  for (std::size_t i = 0; i < count; ++i) {
    const BlockData& record = (*records)[i];
    const eng::Template& t = GetBlockOfType(record.type);
    if (!t) {
      if (!warnedTemplate) eng::log::Warning("the mine generator lacks a block template; those saved blocks are left out");
      warnedTemplate = true;
      continue;
    }
    w.BeginBuild();
    eng::SceneObject* copy = CreateBlock(t, holder);
    copy->SetPosition(record.position);
    copy->SetLocalEulerAngles(record.rotation);
    const std::size_t parts = static_cast<std::size_t>(copy->childCount());
    if (record.activeBlocks.size() > parts && !warnedParts) {
      eng::log::Warning("a saved block of '" + holder->name + "' lists more parts than its template has; the extra "
                        "entries are ignored");
      warnedParts = true;
    }
    // Flags go to the parts by index. If the template has more parts than the record has flags,
    // the remaining parts keep the template's state.
    for (std::size_t j = 0; j < std::min(parts, record.activeBlocks.size()); ++j)
      copy->GetChild(static_cast<int>(j))->SetActive(record.activeBlocks[j]);
    // A block whose first part is off gets its box collider disabled before the build ends. The
    // collider named by the Block is preferred; otherwise the one on the copy itself is used. A
    // copy without parts keeps its collider as it is.
    eng::SceneObject* first = copy->GetChild(0);
    if (first && !first->activeSelf()) {
      Block* block = copy->GetComponent<Block>();
      eng::BoxCollider* box = block && block->boxCollider ? block->boxCollider.get() : copy->GetComponent<eng::BoxCollider>();
      if (box) box->SetEnabled(false);
    }
    w.EndBuild();
  }
  return true;
}

}  // namespace game
