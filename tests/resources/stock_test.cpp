/*
 * Checks the item pile on its own: how its slots are numbered and placed, how items enter and
 * leave, and how its count is saved. A test describes a pile in PileSettings, builds it in a small
 * scene, mostly through MakePile, then calls it directly and reads back its fields and the
 * components of its items. Items leave from the top, so the filled slots run from 0 to the count
 * minus one. GoogleTest creates a new fixture for each test, and with it a new scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "resource_scene.h"

using game::ResourceType;
using game::Stock;
using test_resources::AddPile;
using test_resources::PileSettings;

namespace {

// Adds up whole-name matches, each 1 or 0. It counts what exists in the world, which may differ
// from what a pile holds.
int CountObjectsNamed(const eng::World& world, const std::string& name) {
  int n = 0;
  world.ForEachObject([&](eng::SceneObject& o) { n += o.name == name; });
  return n;
}

// Compares by distance, so a single tolerance covers all three axes together.
void ExpectNear(eng::vec3 a, eng::vec3 b, const std::string& what) {
  EXPECT_NEAR(glm::distance(a, b), 0, 1e-5f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

class StockTest : public ::testing::Test {
 protected:
  // Makes a new parent on each call, even for a name already in use.
  Stock* MakePile(const PileSettings& s, const std::string& parentName = "Generator") {
    scene.world.BeginBuild();
    Stock* pile = AddPile(scene.world, scene.world.CreateObject(parentName), "Pile", s);
    scene.world.EndBuild();
    return pile;
  }
  test_resources::Scene scene;
};

}  // namespace

TEST_F(StockTest, SlotsFillLayerByLayerAroundTheCentredAxes) {
  PileSettings s;
  // Four slots to a layer (2 along x, 2 along z) and three layers give the capacity of 12.
  s.dimensions = {2, 3, 2};
  s.itemScale = eng::vec3(1);
  s.spacing = {0.5f, 0, 0.5f};
  s.centre = true;
  Stock* pile = MakePile(s);
  ASSERT_EQ(pile->Capacity(), 12);
  // Two items of size 1 and one gap of 0.5 give 2.5. The offset is the centre of the first item:
  // -(2.5 - 1) / 2 = -0.75.
  EXPECT_FLOAT_EQ(pile->stockSizeX, 2.5f);
  EXPECT_FLOAT_EQ(pile->offset.x, -0.75f);
  const std::pair<int, eng::vec3> slots[] = {{0, {-0.75f, 0, -0.75f}}, {1, {-0.75f, 0, 0.75f}}, {2, {0.75f, 0, -0.75f}},
                                             {3, {0.75f, 0, 0.75f}},   {4, {-0.75f, 1, -0.75f}}, {11, {0.75f, 2, 0.75f}}};
  for (auto [index, centre] : slots) ExpectNear(pile->GetLocalPosition(index), centre, "slot " + std::to_string(index));
  // The index runs fastest along z, then x, then y: x 1, y 2, z 1 is slot 2 * 4 + 1 * 2 + 1 = 11,
  // the last one.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      for (int z = 0; z < 2; ++z)
        EXPECT_EQ(pile->ReservedPosition(x, y, z), pile->GetLocalPosition(y * 4 + x * 2 + z));
  // Indices just outside 0 to 11 give the zero vector, which is not the position of any slot in
  // this pile.
  EXPECT_EQ(pile->GetLocalPosition(12), eng::vec3(0));
  EXPECT_EQ(pile->GetLocalPosition(-1), eng::vec3(0));
  ASSERT_TRUE(pile->stockHolder);
  EXPECT_EQ(pile->stockHolder->name, "Pile Holder");
  // The holder is a root object, so the hierarchy does not move it along with the pile.
  EXPECT_EQ(pile->stockHolder->parent(), nullptr);
}

TEST_F(StockTest, CentringAnAxisUsesThatAxisItemSize) {
  scene.world.BeginBuild();
  PileSettings s;
  s.dimensions = {1, 3, 1};
  // Only y has size 2, so taking the size of another axis would show: -(6 - 2) / 2 = -2, but with
  // size 1 it would be -2.5.
  s.itemScale = {1, 2, 1};
  Stock* pile = AddPile(scene.world, scene.world.CreateObject("G"), "Pile", s);
  // Must be set before EndBuild, since the offset read afterwards already depends on it.
  pile->centerStockY = true;
  scene.world.EndBuild();
  EXPECT_FLOAT_EQ(pile->stockSizeY, 6);
  EXPECT_FLOAT_EQ(pile->offset.y, -2);
  for (int y = 0; y < 3; ++y) EXPECT_FLOAT_EQ(pile->GetLocalPosition(y).y, -2.0f + 2.0f * y);
}

TEST_F(StockTest, DimensionsBecomeWholeNumbersOfAtLeastOne) {
  // Each axis is rounded, raised to at least 1, and taken as 1 if it is not finite. So (2.4, 0,
  // -3) gives 2 * 1 * 1, (2.6, NAN, 1) gives 3 * 1 * 1, (INFINITY, 2, 2) gives 1 * 2 * 2 and (1.5,
  // 2, 1) gives 2 * 2 * 1.
  const std::pair<eng::vec3, int> cases[] = {
      {{2.4f, 0, -3}, 2}, {{2.6f, NAN, 1}, 3}, {{INFINITY, 2, 2}, 4}, {{0.2f, 0.2f, 0.2f}, 1}, {{1.5f, 2, 1}, 4}};
  for (auto [dims, capacity] : cases) {
    PileSettings s;
    s.dimensions = dims;
    EXPECT_EQ(MakePile(s)->Capacity(), capacity) << dims.x << " " << dims.y << " " << dims.z;
  }
}

TEST_F(StockTest, LastInFirstOutAndTheListenerHearsEveryChange) {
  PileSettings s;
  Stock* pile = MakePile(s);
  int notified = 0;
  pile->itemCountChangedListener.Subscribe([&] { ++notified; });
  eng::SceneObject* a = scene.world.CreateObject("a");
  eng::SceneObject* b = scene.world.CreateObject("b");
  EXPECT_EQ(pile->Add(a), 0);
  EXPECT_EQ(pile->Add(b), 1);
  // Drops the notifications of the first two additions, so the 2 expected below stands for one
  // Remove and one Add.
  notified = 0;
  EXPECT_EQ(pile->Remove(), b);
  EXPECT_EQ(pile->GetCount(), 1);
  EXPECT_EQ(pile->Add(b), 1);
  EXPECT_EQ(notified, 2);
  // A piled item is a child of the holder; Remove detaches it to the root before handing it back.
  EXPECT_EQ(b->parent(), pile->stockHolder.get());
  EXPECT_EQ(pile->Remove(), b);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(pile->Remove(), a);
  // An empty pile returns null, and its count stays at 0.
  EXPECT_EQ(pile->Remove(), nullptr);
  EXPECT_EQ(pile->GetCount(), 0);
}

TEST_F(StockTest, PopulateCreatesNoMoreItemsThanThereAreFreeSlots) {
  PileSettings s;  // capacity 8
  s.item = test_resources::ItemTemplate(ResourceType::Iron);
  s.type = ResourceType::Iron;
  Stock* pile = MakePile(s);
  pile->Populate(5);
  EXPECT_EQ(pile->GetCount(), 5);
  eng::LogCapture log;
  // Five of eight slots are taken, so the request is cut to 3. The object count shows that no
  // surplus items were made and left lying in the world.
  pile->Populate(2'000'000'000);
  EXPECT_EQ(pile->GetCount(), 8);
  EXPECT_EQ(CountObjectsNamed(scene.world, "Iron Item"), 8);
  EXPECT_TRUE(log.Contains("room for 3 more items"));
  pile->Populate(-4);
  pile->Populate(1);
  EXPECT_EQ(CountObjectsNamed(scene.world, "Iron Item"), 8);
  // The fresh items glide down from 5 units above the pile.
  auto* first = pile->stockList[0].resource->GetComponent<game::TransitionResource>();
  EXPECT_TRUE(first->isInStock);
  EXPECT_FALSE(first->isInInventory);
}

TEST_F(StockTest, GiveToSendsAtMostWhatThePileHolds) {
  PileSettings s;
  s.item = test_resources::ItemTemplate(ResourceType::Coal);
  Stock* pile = MakePile(s);
  pile->Populate(4);
  eng::SceneObject* shop = scene.world.CreateObject("Shop");
  std::vector<eng::SceneObject*> items;
  // Collected before GiveTo, which takes the items out of stockList.
  for (int i = 0; i < 4; ++i) items.push_back(pile->stockList[static_cast<std::size_t>(i)].resource.get());
  pile->GiveTo(shop, 10);
  EXPECT_EQ(pile->GetCount(), 0);
  for (auto* item : items) {
    auto* t = item->GetComponent<game::TransitionResource>();
    // No frame has run since GiveTo: the items lose their link to the pile at the call, not when
    // they reach the shop.
    EXPECT_FALSE(t->isInStock);
    EXPECT_FALSE(t->stock);
  }
  pile->GiveTo(shop, 3);
  EXPECT_EQ(pile->GetCount(), 0);
}

TEST_F(StockTest, CountIsSavedUnderParentNameAndType) {
  PileSettings s;
  s.type = ResourceType::Coal;
  s.item = test_resources::ItemTemplate(ResourceType::Coal);
  Stock* pile = MakePile(s, "G");
  // Piles of one type under parents of the same name share this key, which the two "H" piles below
  // rely on.
  EXPECT_EQ(pile->saveStorageKey, "G Coal");
  pile->Populate(5);
  pile->Save();
  EXPECT_EQ(scene.store.GetInt("G Coal", -1), 5);
  pile->Clear();
  pile->Save();
  EXPECT_EQ(scene.store.GetInt("G Coal", -1), 0);
  // Clear empties the pile, but the five item objects are still in the world right after it.
  EXPECT_EQ(CountObjectsNamed(scene.world, "Coal Item"), 5);

  scene.store.SetInt("H Battery", 3);
  s.type = ResourceType::Battery;
  s.item = test_resources::ItemTemplate(ResourceType::Battery);
  Stock* other = MakePile(s, "H");
  other->Load();
  EXPECT_EQ(other->GetCount(), 3);
  scene.store.SetInt("H Battery", -7);
  Stock* negative = MakePile(s, "H");
  negative->Load();
  EXPECT_EQ(negative->GetCount(), 0);
}

TEST_F(StockTest, APileNeverSwitchedOnSavesAndLoadsNothing) {
  scene.store.SetInt("Off Coal", 4);
  PileSettings s;
  s.item = test_resources::ItemTemplate(ResourceType::Coal);
  scene.world.BeginBuild();
  eng::SceneObject* parent = scene.world.CreateObject("Off");
  parent->SetActive(false);
  Stock* inactive = AddPile(scene.world, parent, "Pile", s);
  eng::SceneObject* disabledParent = scene.world.CreateObject("Disabled");
  Stock* disabled = AddPile(scene.world, disabledParent, "Pile", s);
  // The second way of never being switched on: the object is active, but the component is disabled
  // before the build ends.
  disabled->SetEnabled(false);
  scene.world.EndBuild();
  // A copy of the whole store, so that a write under any key is noticed, not just one under the
  // expected name.
  const auto before = scene.store.values();
  for (Stock* pile : {inactive, disabled}) {
    pile->Load();
    pile->Save();
    EXPECT_EQ(pile->GetCount(), 0);
  }
  EXPECT_EQ(scene.store.values(), before);
  EXPECT_EQ(CountObjectsNamed(scene.world, "Coal Item"), 0);
  EXPECT_TRUE(inactive->saveStorageKey.empty());
}

TEST_F(StockTest, SendToStockMovesOneItemWhenThereIsOneAndRoom) {
  PileSettings s;
  s.dimensions = {1, 1, 2};
  s.item = test_resources::ItemTemplate(ResourceType::Coal);
  Stock* a = MakePile(s, "A");
  Stock* b = MakePile(s, "B");
  a->Populate(2);
  // Slot 1 is the top of the pile, so this is the item that has to arrive in the other one.
  eng::SceneObject* top = a->stockList[1].resource.get();
  a->SendToStock(b);
  EXPECT_EQ(a->GetCount(), 1);
  EXPECT_EQ(b->GetCount(), 1);
  EXPECT_EQ(b->stockList[0].resource.get(), top);
  auto* t = top->GetComponent<game::TransitionResource>();
  EXPECT_EQ(t->stock.get(), b);
  EXPECT_EQ(t->indexInStock, 0);
  // Holds before any frame has run, so the size reported is already that of the receiving pile.
  EXPECT_EQ(top->GetComponent<game::ScaleResource>()->GetCurrentScale(), b->ItemScale());
  a->SendToStock(b);
  a->SendToStock(b);  // empty source
  b->SendToStock(nullptr);
  EXPECT_EQ(a->GetCount(), 0);
  EXPECT_EQ(b->GetCount(), 2);
  b->Populate(1);  // full
  EXPECT_EQ(b->GetCount(), 2);
}
