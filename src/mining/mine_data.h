#pragma once
// Saves the layout of every mine holder as one JSON text per holder ("Mine 0", "Mine 1", ...)
// plus the flag "MineSaved", and on the next start rebuilds the saved mine or asks for a new one.
// The holders are the generator's list, so saving and generating never disagree. A block's record
// text is made again only when what it is made from (its type, place, turn and parts) differs from
// the last save, a holder's text is put together again only when one of its records changed, and
// it is written only when it differs from the stored one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "mining/block_data.h"
#include "mining/mine_generator.h"

namespace game {

class Block;

class MineData final : public eng::Component {
 public:
  static MineData* instance;

  eng::Ref<MineGenerator> mineGenerator;  // the generator on the same object
  bool reset = false;                     // set by ResetProgress: no more saves in this scene load
  std::string mineSavedKey = "MineSaved";

  void Awake() override;
  void OnDestroy() override;

  // Rebuilds the saved mine, or generates a new one when none is saved. A holder whose layout
  // is missing or unreadable is generated anew, one with unreadable block records is built
  // without them; the others load as saved.
  void Load();
  void Save();
  // Deletes the saved mine and stops further saves for the rest of this scene load.
  void ResetProgress();

  // The store key of holder `index`'s layout.
  static std::string HolderKey(std::size_t index) { return "Mine " + std::to_string(index); }
  // Where a layout text that did not read whole is kept when the mine loads, so that the next save,
  // which replaces it, does not lose it.
  static std::string DamagedKey(std::size_t index) { return HolderKey(index) + ".damaged"; }
  // The saved records of one holder's blocks, in child order; children that are not blocks are
  // left out and counted in `skipped`.
  static std::vector<BlockData> HolderRecords(const eng::SceneObject& holder, int* skipped = nullptr);

 private:
  // The saved record of one block child.
  static BlockData Record(const eng::SceneObject& child, const Block& block);
  // What a block's record text is made from, as exact bits: its type, world position, local
  // rotation and the on flags of its parts.
  static void BlockState(const eng::SceneObject& child, const Block& block, std::vector<std::uint32_t>& out);

  struct SavedBlock {
    std::vector<std::uint32_t> state;  // BlockState when `text` was made
    std::string text;                  // the block's record as JSON; empty until made
  };
  struct SavedHolder {
    std::vector<SavedBlock> blocks;  // the holder's block children, in child order
    std::string text;                // empty until the first save
  };
  // Brings `saved` up to date with the holder's blocks; counts the children that are not blocks.
  void UpdateText(const eng::SceneObject& holder, SavedHolder& saved, int* skipped);

  std::vector<SavedHolder> saved_;
  std::vector<std::uint32_t> scratch_;
  bool warnedNotBlock_ = false;
};

}  // namespace game
