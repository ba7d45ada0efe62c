// Any text as a saved mine holder's layout: the compact reader reads what the general one reads or
// turns the text away, the reader's records write and read back to the same records and the same
// text, and building a holder from the text stays within the mine's bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "fuzz_check.h"
#include "mining/mine_scene.h"

namespace {

using game::BlockData;

bool SameRecord(const BlockData& a, const BlockData& b) {
  return a.type == b.type && a.position == b.position && a.rotation == b.rotation && a.activeBlocks == b.activeBlocks;
}

bool SameRecords(const std::vector<BlockData>& a, const std::vector<BlockData>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameRecord(a[i], b[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t skipped = 0;
  const auto records = eng::JsonHelper::FromJsonSkippingBadItems<BlockData>(text, &skipped);
  if (const auto strict = eng::JsonHelper::FromJson<BlockData>(text))
    fuzz::Check(records && skipped == 0 && SameRecords(*strict, *records),
                "a layout that reads whole reads otherwise record by record");
  std::vector<BlockData> compact;
  if (game::ReadCompactLayout(text, compact))
    fuzz::Check(records && skipped == 0 && SameRecords(compact, *records), "the compact reader reads otherwise than the general one");
  if (!records) return 0;
  {
    const std::string written = eng::JsonHelper::ToJson(*records);
    const auto again = eng::JsonHelper::FromJson<BlockData>(written);
    fuzz::Check(again.has_value(), "the written records do not read back: " + written.substr(0, 200));
    fuzz::Check(SameRecords(*records, *again), "the written records read back otherwise");
    fuzz::Check(eng::JsonHelper::ToJson(*again) == written, "writing the records again gives another text");
  }

  // A holder of a 3 x 3 grid built from the text, as the game loads a saved mine (the same reader
  // turns a text without records away).
  eng::World world;
  world.AddSystem<eng::PhysicsWorld>(world);
  test_mine::Mine mine = test_mine::BuildMine(world, 1);
  std::size_t skippedByBuild = 0;
  const bool built = mine.generator->GenerateMineFromJSON(mine.holders[0], text, &skippedByBuild);
  const std::size_t cap = static_cast<std::size_t>(mine.generator->GridBlockCount()) * game::MineGenerator::kMaxRecordsPerGridBlock;
  if (records->empty()) {
    fuzz::Check(!built && mine.holders[0]->childCount() == 0, "a layout without records built blocks");
    return 0;
  }
  fuzz::Check(built && skippedByBuild == skipped, "a readable layout was not built, or skipped other records");
  const std::vector<BlockData> placed = game::MineData::HolderRecords(*mine.holders[0]);
  fuzz::Check(placed.size() == std::min(records->size(), cap), "the holder has another number of blocks than its layout");
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const BlockData& want = (*records)[i];
    fuzz::Check(placed[i].type == want.type, "block " + std::to_string(i) + " is of another type");
    for (std::size_t j = 0; j < placed[i].activeBlocks.size(); ++j)
      fuzz::Check(placed[i].activeBlocks[j] == (j < want.activeBlocks.size() ? want.activeBlocks[j] : true),
                  "block " + std::to_string(i) + " has another part mined");
  }
  return 0;
}
