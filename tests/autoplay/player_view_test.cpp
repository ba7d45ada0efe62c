// The view asks its source for the buttons, the places' outlines, the obstacles, the blocks and
// the lumps only when they are looked at, once a frame, and one block or lump alone without the
// list; what is added by hand is given back as it is.
#include "autoplay/player_view.h"

#include <gtest/gtest.h>

namespace {

using autoplay::PlayerView;
using autoplay::ViewBlock;
using autoplay::ViewButton;

// Counts the calls of each kind, so a test can tell whether the view asked again or answered from
// what it already had. The blocks and items set by the test are what it hands out.
struct CountingSource : autoplay::ViewSource {
  int buttonFills = 0, outlines = 0, obstacleFills = 0, blockFills = 0, finds = 0, counts = 0, itemFills = 0, itemFinds = 0;
  std::vector<ViewBlock> blocks;
  std::vector<autoplay::ViewItem> items;
  void FillButtons(autoplay::Pixel, std::vector<ViewButton>* out) override {
    ++buttonFills;
    ViewButton b;
    b.label = "Continue";
    out->push_back(b);
  }
  void OutlinePlace(std::size_t key, autoplay::ViewPlace* place) override {
    ++outlines;
    // The key goes into x, so a test can see which place was outlined. The kind, label and pile
    // count are left as the view set them.
    place->center = {static_cast<float>(key), 1};
  }
  void FillObstacles(std::vector<autoplay::ViewObstacle>* out) override {
    ++obstacleFills;
    out->emplace_back();
  }
  void FillBlocks(std::vector<ViewBlock>* out) override {
    ++blockFills;
    *out = blocks;
  }
  // The search is counted before it starts, so a miss counts as well. The output is written only
  // on a match.
  bool FindBlock(int id, ViewBlock* out) override {
    ++finds;
    for (const ViewBlock& b : blocks)
      if (b.id == id) {
        *out = b;
        return true;
      }
    return false;
  }
  // Adds up the parts without touching blockFills, so a test can tell a count from a listing.
  int PartsLeft() override {
    ++counts;
    int n = 0;
    for (const ViewBlock& b : blocks) n += b.partsLeft;
    return n;
  }
  void FillItems(std::vector<autoplay::ViewItem>* out) override {
    ++itemFills;
    *out = items;
  }
  bool FindItem(std::uintptr_t id, autoplay::ViewItem* out) override {
    ++itemFinds;
    for (const autoplay::ViewItem& i : items)
      if (i.id == id) {
        *out = i;
        return true;
      }
    return false;
  }
};

autoplay::ViewItem Item(std::uintptr_t id, float x) {
  autoplay::ViewItem i;
  i.id = id;
  i.at = {x, 50};
  return i;
}

ViewBlock Block(int id, int parts, float x) {
  ViewBlock b;
  b.id = id;
  b.partsLeft = parts;
  b.center = {x, 100};
  return b;
}

TEST(PlayerView, AsksItsSourceOnlyForWhatIsLookedAtOnceAFrame) {
  // Declared before the view, so it is destroyed after the object that was given its address.
  CountingSource source;
  source.blocks = {Block(7, 3, 10), Block(9, 2, 20)};
  PlayerView v;
  v.SetSource(&source);
  // Blocks are turned over to the source by a call of their own; items, buttons and obstacles are
  // read below with SetSource alone.
  v.SetBlocksFromSource();
  // Filled after SetSource and still found below, because the view reads its source late.
  source.items = {Item(3, 30), Item(5, 40)};
  // The counters only go up, so a sum of 0 means that each of these is 0.
  EXPECT_EQ(source.buttonFills + source.obstacleFills + source.blockFills + source.finds + source.counts + source.itemFills + source.itemFinds, 0)
      << "nothing until looked at";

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
  // How many searches the calls above cost is left open; what matters is that no more come once
  // the list is there.
  const int finds = source.finds;
  EXPECT_EQ(v.Block(7)->center.x, 10);
  EXPECT_EQ(source.finds, finds) << "once listed, a block is found in the list";

  ASSERT_TRUE(v.Item(5));
  EXPECT_EQ(v.Item(5)->at.x, 40);
  EXPECT_EQ(v.Item(4), nullptr);
  EXPECT_EQ(source.itemFills, 0) << "one lump needs no list";
  ASSERT_EQ(v.items().size(), 2u);
  v.items();
  EXPECT_EQ(source.itemFills, 1);
  const int itemFinds = source.itemFinds;
  EXPECT_EQ(v.Item(3)->at.x, 30);
  EXPECT_EQ(source.itemFinds, itemFinds) << "once listed, a lump is found in the list";

  // Finding a button by its label already fetches the list, so the buttons() call after it must
  // not add a second fill.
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
  // FillButtons and FillObstacles append, so a list that Clear had not emptied would hold 2
  // entries here instead of 1.
  EXPECT_EQ(v.buttons().size(), 1u);
  EXPECT_EQ(source.buttonFills, 2);
  EXPECT_EQ(v.blocks().size(), 2u);
  EXPECT_EQ(source.blockFills, 2);
  EXPECT_EQ(v.obstacles().size(), 1u);
  EXPECT_EQ(source.obstacleFills, 2);
  EXPECT_EQ(v.items().size(), 2u);
  EXPECT_EQ(source.itemFills, 2);
}

autoplay::ViewPlace Place(autoplay::PlaceKind kind) {
  autoplay::ViewPlace p;
  p.kind = kind;
  return p;
}

TEST(PlayerView, OutlinesAPlaceOnlyOnceItIsLookedAt) {
  using autoplay::PlaceKind;
  CountingSource source;
  PlayerView v;
  v.SetSource(&source);
  v.AddPlaceToOutline(PlaceKind::CoalInput, 4);
  autoplay::ViewPlace drawn = Place(PlaceKind::LoadingZone);
  drawn.center = {50, 60};
  // The hand-drawn place sits between two that wait for their outline, so the indexes below also
  // check that the order of adding is kept.
  v.AddPlace(drawn);
  v.AddPlaceToOutline(PlaceKind::IronInput, 9, "25", 3);
  ASSERT_EQ(v.placeCount(), 3u);
  EXPECT_EQ(v.placeKind(2), PlaceKind::IronInput);
  EXPECT_TRUE(v.Sees(PlaceKind::CoalInput));
  EXPECT_FALSE(v.Sees(PlaceKind::ModuleOutput));
  EXPECT_EQ(v.Place(PlaceKind::ModuleOutput), nullptr);
  EXPECT_EQ(source.outlines, 0) << "kinds alone need no outline";

  ASSERT_TRUE(v.Place(PlaceKind::IronInput));
  // The 9 is the key given to AddPlaceToOutline, which OutlinePlace copies into x. The label and
  // pile count come from that same call and must survive the outlining.
  EXPECT_EQ(v.Place(PlaceKind::IronInput)->center.x, 9);
  EXPECT_EQ(v.Place(PlaceKind::IronInput)->label, "25");
  EXPECT_EQ(v.Place(PlaceKind::IronInput)->pileCount, 3);
  EXPECT_EQ(source.outlines, 1);
  EXPECT_EQ(v.Place(PlaceKind::LoadingZone)->center.x, 50) << "drawn by hand";
  ASSERT_EQ(v.places().size(), 3u);
  EXPECT_EQ(v.places()[0].center.x, 4);
  EXPECT_EQ(v.places()[0].kind, PlaceKind::CoalInput);
  // One outline was for IronInput and one for CoalInput, asked for by places(). The hand-drawn
  // place needs none.
  EXPECT_EQ(source.outlines, 2) << "each outlined once";

  v.Clear();
  EXPECT_EQ(v.placeCount(), 0u);
  EXPECT_TRUE(v.places().empty());
}

TEST(PlayerView, GivesBackWhatIsAddedByHandAndClearsIt) {
  // No source is set, so the lists, the lookups and the count of parts must all work from what was
  // added: 4 + 1 = 5 parts.
  PlayerView v;
  v.AddBlock(Block(1, 4, 0));
  v.AddBlock(Block(2, 1, 0));
  ViewButton b;
  b.label = "Retry";
  v.AddButton(b);
  v.AddObstacle({});
  v.AddItem(Item(8, 1));
  EXPECT_EQ(v.blocks().size(), 2u);
  ASSERT_EQ(v.items().size(), 1u);
  EXPECT_EQ(v.Item(8)->at.x, 1);
  EXPECT_EQ(v.obstacles().size(), 1u);
  EXPECT_EQ(v.blockPartsLeft(), 5);
  EXPECT_EQ(v.Block(2)->partsLeft, 1);
  EXPECT_TRUE(v.Button("Retry"));
  v.Clear();
  EXPECT_TRUE(v.blocks().empty());
  EXPECT_TRUE(v.buttons().empty());
  EXPECT_TRUE(v.obstacles().empty());
  EXPECT_TRUE(v.items().empty());
  // A total remembered from before Clear would still say 5.
  EXPECT_EQ(v.blockPartsLeft(), 0);
}

}  // namespace
