#include "mining/mine_data.h"

#include "core/saved_places.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "mining/block.h"

namespace game {

MineData* MineData::instance = nullptr;

void MineData::Awake() {
  instance = this;
  mineGenerator = gameObject()->GetComponent<MineGenerator>();
  SavedPlaces::Register(progress::Place::Mine, this,
                        {.load = [this] { Load(); },
                         .save = [this] { Save(); },
                         .resetProgress = [this] { ResetProgress(); },
                         .resetLevel = [this] { ResetProgress(); }});
}

void MineData::OnDestroy() {
  if (instance == this) instance = nullptr;
  SavedPlaces::Unregister(this);
}

std::vector<BlockData> MineData::HolderRecords(const eng::SceneObject& holder, int* skipped) {
  std::vector<BlockData> records;
  records.reserve(holder.children().size());
  for (const auto& child : holder.children()) {
    const Block* block = child->GetComponent<Block>();
    if (!block) {
      if (skipped) ++*skipped;
      continue;
    }
    BlockData& r = records.emplace_back();
    r.type = block->resourceType;
    r.position = child->position();
    r.rotation = child->localEulerAngles();
    r.activeBlocks.reserve(child->children().size());
    for (const auto& part : child->children()) r.activeBlocks.push_back(part->activeSelf());
  }
  return records;
}

void MineData::Save() {
  if (reset) return;
  eng::PrefStore* store = world().prefs();
  if (!store || !mineGenerator) {
    eng::log::Warning(store ? "MineData has no MineGenerator beside it; the mine is not saved"
                            : "no preference store; the mine is not saved");
    return;
  }
  const auto& holders = mineGenerator->holders;
  for (std::size_t i = 0; i < holders.size(); ++i) {
    if (!holders[i]) {
      eng::log::Warning("mine holder " + std::to_string(i) + " is missing; its saved layout is kept as it was");
      continue;
    }
    int skipped = 0;
    store->SetString(HolderKey(i), eng::JsonHelper::ToJson(HolderRecords(*holders[i], &skipped)));
    if (skipped > 0 && !warnedNotBlock_) {
      eng::log::Warning("mine holder " + std::to_string(i) + " has children that are not blocks; they are not saved");
      warnedNotBlock_ = true;
    }
  }
  store->SetInt(mineSavedKey, 1);
}

void MineData::Load() {
  eng::PrefStore* store = world().prefs();
  if (!mineGenerator) {
    eng::log::Warning("MineData has no MineGenerator beside it; no mine is built");
    return;
  }
  if (!store || !store->HasKey(mineSavedKey)) {
    if (!store) eng::log::Warning("no preference store; a new mine is generated");
    mineGenerator->Generate();
    return;
  }
  const auto& holders = mineGenerator->holders;
  for (std::size_t i = 0; i < holders.size(); ++i) {
    if (!holders[i]) {
      eng::log::Warning("mine holder " + std::to_string(i) + " is missing; its saved layout is not built");
      continue;
    }
    const std::string key = HolderKey(i);
    if (!store->HasKey(key)) {
      eng::log::Warning("saved layout of holder " + std::to_string(i) + " is missing; generating a new one");
      mineGenerator->GenerateHolder(holders[i].get());
      continue;
    }
    const std::string text = store->GetString(key);
    std::size_t skipped = 0;
    const bool built = mineGenerator->GenerateMineFromJSON(holders[i].get(), text, &skipped);
    if (built && skipped == 0) continue;
    // The next save replaces the text; what could not be read is kept beside it for a look.
    store->SetString(DamagedKey(i), text);
    const std::string kept = "; the saved text is kept under \"" + DamagedKey(i) + "\"";
    if (!built) {
      eng::log::Warning("saved layout of holder " + std::to_string(i) + " is unreadable; generating a new one" + kept);
      mineGenerator->GenerateHolder(holders[i].get());
    } else {
      eng::log::Warning("saved layout of holder " + std::to_string(i) + " has " + std::to_string(skipped) +
                        " unreadable block records; they are left out and the other blocks are built" + kept);
    }
  }
}

void MineData::ResetProgress() {
  reset = true;
  eng::PrefStore* store = world().prefs();
  if (!store) return;
  const std::size_t count = mineGenerator ? mineGenerator->holders.size() : 0;
  for (std::size_t i = 0; i < count; ++i) store->DeleteKey(HolderKey(i));
  store->DeleteKey(mineSavedKey);
}

}  // namespace game
