// The view asks its source for the buttons, the obstacles and the blocks only when they are
// looked at, once a frame, and one block alone without the list; what is added by hand is given back as it is.
#include "autoplay/player_view.h"

#include <gtest/gtest.h>

namespace {

using autoplay::PlayerView;
using autoplay::ViewBlock;
using autoplay::ViewButton;

struct CountingSource : autoplay::ViewSource {
  int buttonFills = 0, obstacleFills = 0, blockFills = 0, finds = 0, counts = 0;
  std::vector<ViewBlock> blocks;
  void FillButtons(autoplay::Pixel, std::vector<ViewButton>* out) override {
    ++buttonFills;
    ViewButton b;
    b.label = "Continue";
    out->push_back(b);
  }
  void FillObstacles(std::vector<autoplay::ViewObstacle>* out) override {
    ++obstacleFills;
    out->emplace_back();
  }
  void FillBlocks(std::vector<ViewBlock>* out) override {
    ++blockFills;
    *out = blocks;
  }
  bool FindBlock(int id, ViewBlock* out) override {
    ++finds;
    for (const ViewBlock& b : blocks)
      if (b.id == id) {
        *out = b;
        return true;
      }
    return false;
  }
  int PartsLeft() override {
    ++counts;
    int n = 0;
    for (const ViewBlock& b : blocks) n += b.partsLeft;
    return n;
  }
};

ViewBlock Block(int id, int parts, float x) {
  ViewBlock b;
  b.id = id;
  b.partsLeft = parts;
  b.center = {x, 100};
  return b;
}

TEST(PlayerView, AsksItsSourceOnlyForWhatIsLookedAtOnceAFrame) {
  CountingSource source;
  source.blocks = {Block(7, 3, 10), Block(9, 2, 20)};
  PlayerView v;
  v.SetSource(&source);
  v.SetBlocksFromSource();
  EXPECT_EQ(source.buttonFills + source.obstacleFills + source.blockFills + source.finds + source.counts, 0) << "nothing until looked at";

  ASSERT_TRUE(v.Block(9));
  EXPECT_EQ(v.Block(9)->center.x, 20);
  EXPECT_EQ(v.Block(8), nullptr);
  EXPECT_EQ(source.blockFills, 0) << "one block needs no list";
  EXPECT_EQ(v.blockPartsLeft(), 5);
  EXPECT_EQ(v.blockPartsLeft(), 5);
  EXPECT_EQ(source.counts, 1);

  ASSERT_EQ(v.blocks().size(), 2u);
  v.blocks();
  EXPECT_EQ(source.blockFills, 1);
  const int finds = source.finds;
  EXPECT_EQ(v.Block(7)->center.x, 10);
  EXPECT_EQ(source.finds, finds) << "once listed, a block is found in the list";

  ASSERT_TRUE(v.Button("Continue"));
  v.buttons();
  EXPECT_EQ(source.buttonFills, 1);
  EXPECT_EQ(v.obstacles().size(), 1u);
  v.obstacles();
  EXPECT_EQ(source.obstacleFills, 1);

  // The next frame asks again.
  v.Clear();
  v.SetSource(&source);
  v.SetBlocksFromSource();
  EXPECT_EQ(v.buttons().size(), 1u);
  EXPECT_EQ(source.buttonFills, 2);
  EXPECT_EQ(v.blocks().size(), 2u);
  EXPECT_EQ(source.blockFills, 2);
  EXPECT_EQ(v.obstacles().size(), 1u);
  EXPECT_EQ(source.obstacleFills, 2);
}

TEST(PlayerView, GivesBackWhatIsAddedByHandAndClearsIt) {
  PlayerView v;
  v.AddBlock(Block(1, 4, 0));
  v.AddBlock(Block(2, 1, 0));
  ViewButton b;
  b.label = "Retry";
  v.AddButton(b);
  v.AddObstacle({});
  EXPECT_EQ(v.blocks().size(), 2u);
  EXPECT_EQ(v.obstacles().size(), 1u);
  EXPECT_EQ(v.blockPartsLeft(), 5);
  EXPECT_EQ(v.Block(2)->partsLeft, 1);
  EXPECT_TRUE(v.Button("Retry"));
  v.Clear();
  EXPECT_TRUE(v.blocks().empty());
  EXPECT_TRUE(v.buttons().empty());
  EXPECT_TRUE(v.obstacles().empty());
  EXPECT_EQ(v.blockPartsLeft(), 0);
}

}  // namespace
