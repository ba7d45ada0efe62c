/*
 * Keeps the mine's layout in the preference store. Awake finds the generator on the same object
 * and registers the load, save and reset callbacks, through which the saved-places registry drives
 * this component. Save walks the generator's holders and uses the cache in saved_ to avoid
 * remaking unchanged text; Load hands each stored text back to the generator, or has it make a new
 * grid. After a reset, the flag `reset` turns later saves into no-ops.
 */
#include "mining/mine_data.h"

#include <cstring>
#include <variant>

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
  // The registered callbacks capture this, so they must be removed before the component is gone.
  SavedPlaces::Unregister(this);
}

// Position is taken in world space but rotation relative to the holder. GenerateMineFromJSON
// applies them the same way, so both sides must change together.
BlockData MineData::Record(const eng::SceneObject& child, const Block& block) {
  BlockData r;
  r.type = block.resourceType;
  r.position = child.position();
  r.rotation = child.localEulerAngles();
  r.activeBlocks.reserve(child.children().size());
  for (const auto& part : child.children()) r.activeBlocks.push_back(part->activeSelf());
  return r;
}

std::vector<BlockData> MineData::HolderRecords(const eng::SceneObject& holder, int* skipped) {
  std::vector<BlockData> records;
  records.reserve(holder.children().size());
  for (const auto& child : holder.children()) {
    if (const Block* block = child->GetComponent<Block>())
      records.push_back(Record(*child, *block));
    else if (skipped)
      ++*skipped;
  }
  return records;
}

// Writes one word for the type, seven for position and rotation, one for the part count, then the
// on flags packed 32 to a word. A block with 40 parts gives 1 + 7 + 1 + 2 = 11 words. Anything
// added to Record must be added here too, or a change to it would not cause the text to be remade.
void MineData::BlockState(const eng::SceneObject& child, const Block& block, std::vector<std::uint32_t>& out) {
  out.clear();
  const auto bits = [&out](float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);  // the browser's library has no std::bit_cast
    out.push_back(b);
  };
  out.push_back(static_cast<std::uint32_t>(block.resourceType));
  const eng::vec3 p = child.position();
  const eng::quat r = child.localRotation();
  for (float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) bits(v);
  const auto& parts = child.children();
  out.push_back(static_cast<std::uint32_t>(parts.size()));
  std::uint32_t word = 0;
  for (std::size_t j = 0; j < parts.size(); ++j) {
    if (parts[j]->activeSelf()) word |= 1u << (j % 32);
    // A word is written when its 32 bits are used up or the parts end, so the last one may be
    // partly filled; a block without parts writes none.
    if (j % 32 == 31 || j + 1 == parts.size()) {
      out.push_back(word);
      word = 0;
    }
  }
}

// Cache entries are matched to blocks by their place among the block children, not by identity. If
// a block leaves the middle of the list, the later ones move up one entry, their states differ,
// and their texts are remade. `skipped` must not be null here.
void MineData::UpdateText(const eng::SceneObject& holder, SavedHolder& saved, int* skipped) {
  // An empty text counts as changed, so a holder without blocks still gets {"Items":[]} on its
  // first save.
  bool changed = saved.text.empty();
  std::size_t count = 0;
  for (const auto& child : holder.children()) {
    const Block* block = child->GetComponent<Block>();
    if (!block) {
      ++*skipped;
      continue;
    }
    if (count == saved.blocks.size()) saved.blocks.emplace_back();
    SavedBlock& savedBlock = saved.blocks[count++];
    BlockState(*child, *block, scratch_);
    if (!savedBlock.text.empty() && scratch_ == savedBlock.state) continue;
    savedBlock.text = RecordText(Record(*child, *block));
    savedBlock.state = scratch_;  // a copy: scratch_ keeps its room for the next block
    changed = true;
  }
  // Entries past the last block belong to blocks that are gone. Cutting them off must count as a
  // change, since the remaining records may all be unchanged.
  if (count != saved.blocks.size()) {
    saved.blocks.resize(count);
    changed = true;
  }
  if (!changed) return;
  // The text JsonHelper::ToJson gives, put together from the records' own texts.
  saved.text = "{\"Items\":[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) saved.text += ',';
    saved.text += saved.blocks[i].text;
  }
  saved.text += "]}";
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
  // The cache only grows, and its indexes stay in step with the holders and their store keys.
  if (saved_.size() < holders.size()) saved_.resize(holders.size());
  for (std::size_t i = 0; i < holders.size(); ++i) {
    if (!holders[i]) {
      eng::log::Warning("mine holder " + std::to_string(i) + " is missing; its saved layout is kept as it was");
      continue;
    }
    int skipped = 0;
    SavedHolder& saved = saved_[i];
    UpdateText(*holders[i], saved, &skipped);
    const std::string key = HolderKey(i);
    const auto stored = store->values().find(key);
    // Null when the key is absent or holds something other than a string; both cases lead to a
    // write. Comparing with the store itself, not just the cache, also restores a text that was
    // deleted or altered since the last save.
    const std::string* storedText = stored != store->values().end() ? std::get_if<std::string>(&stored->second) : nullptr;
    if (!storedText || *storedText != saved.text) store->SetString(key, saved.text);
    if (skipped > 0 && !warnedNotBlock_) {
      eng::log::Warning("mine holder " + std::to_string(i) + " has children that are not blocks; they are not saved");
      warnedNotBlock_ = true;
    }
  }
  // Set after the holders have been gone through, since Load takes this flag as the sign that
  // layouts exist. A holder whose own text is absent is still handled there separately.
  store->SetInt(mineSavedKey, 1);
}

// Adds blocks without clearing the holders first, so it expects them to be empty.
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
      // A false result means nothing was created, so the new grid cannot land on top of half a
      // saved one.
      mineGenerator->GenerateHolder(holders[i].get());
    } else {
      eng::log::Warning("saved layout of holder " + std::to_string(i) + " has " + std::to_string(skipped) +
                        " unreadable block records; they are left out and the other blocks are built" + kept);
    }
  }
}

void MineData::ResetProgress() {
  // Set before the store is checked, so that a later Save cannot write the old mine back.
  reset = true;
  eng::PrefStore* store = world().prefs();
  if (!store) return;
  const std::size_t count = mineGenerator ? mineGenerator->holders.size() : 0;
  for (std::size_t i = 0; i < count; ++i) store->DeleteKey(HolderKey(i));
  // Without this flag Load generates a new mine even if some holder texts remain, as they do when
  // there is no generator to give the holder count. Texts kept under the damaged keys are not
  // deleted.
  store->DeleteKey(mineSavedKey);
}

}  // namespace game
