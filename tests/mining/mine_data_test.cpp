/*
 * Exercises saving, loading and resetting a mine through a key-value store. Each holder's blocks
 * are stored as JSON text under a key of their own, such as "Mine 0", next to a "MineSaved" flag.
 * A typical test fills a store, by a save or by planting text, then loads a world from it and
 * compares records, so the store has to outlive the worlds. Load() comes before Save() here
 * because it puts the blocks under the holders, either rebuilt from the store or newly generated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/log.h"
#include "mine_scene.h"

using game::BlockData;
using game::MineData;
using game::ResourceType;

namespace {

// One scene load over a store that outlives it.
struct Load {
  // The store and the seed are set before the mine is built, so random draws in the build or in a
  // later Load() follow from the given seed.
  explicit Load(eng::PrefStore& store, int holders = 2, test_mine::Grid grid = {}, std::uint64_t seed = 3) {
    world.SetPrefs(&store);
    world.AddSystem<eng::PhysicsWorld>(world);
    world.random().Seed(seed);
    mine = test_mine::BuildMine(world, holders, grid);
  }
  eng::World world;
  test_mine::Mine mine;
};

// Compares layouts with tolerances for numbers that went through text and rotation conversion. A
// size mismatch returns from this helper at once, which keeps the indexing below in range; the
// calling test goes on.
void ExpectSameLayout(const std::vector<BlockData>& a, const std::vector<BlockData>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].type, b[i].type) << i;
    EXPECT_NEAR(glm::distance(a[i].position, b[i].position), 0, 1e-4f) << i;
    for (int k = 0; k < 3; ++k) {
      // Angles are equal modulo a full turn: 359.999 against 0 gives d = 359.999, and min(d, 360 -
      // d) = 0.001 passes.
      const float d = std::fmod(std::fabs(a[i].rotation[k] - b[i].rotation[k]), 360.0f);
      EXPECT_NEAR(std::min(d, 360 - d), 0, 1e-2f) << i;
    }
    EXPECT_EQ(a[i].activeBlocks, b[i].activeBlocks) << i;
  }
}

// Counts the writes that reach the backend, by key.
class CountingStore final : public eng::PrefStore {
 public:
  std::map<std::string, int> writes;

 protected:
  // Counts the call and drops the value; true reports the write as done. The text GetString()
  // returns in the test is therefore held by the base class.
  bool BackendWrite(const std::string& key, const eng::PrefValue&) override {
    ++writes[key];
    return true;
  }
  bool BackendDelete(const std::string&) override { return true; }
  bool BackendDeleteAll() override { return true; }
};

}  // namespace

// Each change is made after a save; the next save must write exactly the text a save of the
// changed mine from scratch writes, and write a holder again only when its text changed.
TEST(MineDataTest, EveryChangeOfTheMineReachesTheNextSaveAndAnUnchangedHolderIsNotWrittenAgain) {
  using Change = std::function<void(test_mine::Mine&, eng::World&)>;
  struct Case {
    const char* name;
    Change before;  // made before the first save
    Change change;
    std::vector<bool> changed;  // per holder
  };
  // Indices are child positions: holder h, its block b, that block's part p.
  const auto part = [](test_mine::Mine& m, int h, int b, int p) { return m.holders[h]->GetChild(b)->GetChild(p); };
  // Moving a holder or the root must change the text too, so recorded positions follow the
  // parents. A part switched off inside an inactive block also counts, so the record has to
  // reflect the part's own flag.
  const Case cases[] = {
      {"nothing", {}, [](auto&, auto&) {}, {false, false}},
      {"a part mined", {}, [&](auto& m, auto&) { part(m, 0, 2, 1)->SetActive(false); }, {true, false}},
      {"a part of a switched-off block", [](auto& m, auto&) { m.holders[1]->GetChild(3)->SetActive(false); },
       [&](auto& m, auto&) { part(m, 1, 3, 0)->SetActive(false); }, {false, true}},
      {"a part back on", [&](auto& m, auto&) { part(m, 0, 4, 2)->SetActive(false); },
       [&](auto& m, auto&) { part(m, 0, 4, 2)->SetActive(true); }, {true, false}},
      {"a block added", {}, [](auto& m, auto& w) { w.Instantiate(m.generator->ironBlock, eng::vec3(9, 0, 9), eng::quat(1, 0, 0, 0), m.holders[1]); },
       {false, true}},
      {"a block removed", {}, [](auto& m, auto& w) {
         w.Destroy(m.holders[0]->GetChild(5));
         w.Frame(0.02f);
       }, {true, false}},
      {"the last block removed", {}, [](auto& m, auto& w) {
         // Removing the last child leaves the other indices as they were, so only the shorter
         // count gives the change away.
         w.Destroy(m.holders[1]->GetChild(static_cast<int>(m.holders[1]->children().size()) - 1));
         w.Frame(0.02f);
       }, {false, true}},
      {"a block moved", {}, [](auto& m, auto&) { m.holders[0]->GetChild(0)->SetLocalPosition(eng::vec3(0.5f, 0, 0.25f)); }, {true, false}},
      {"a block turned", {}, [](auto& m, auto&) { m.holders[1]->GetChild(8)->SetLocalEulerAngles(eng::vec3(0, 45, 0)); }, {false, true}},
      {"a block's type", {},
       [](auto& m, auto&) {
         // Picks a type other than the current one: the generated type is random, and setting the
         // same one again would leave the text unchanged.
         auto* b = m.holders[0]->GetChild(1)->template GetComponent<game::Block>();
         b->resourceType = b->resourceType == ResourceType::Coal ? ResourceType::Iron : ResourceType::Coal;
       },
       {true, false}},
      {"a block to the end of its holder", {},
       [](auto& m, auto&) {
         // Detaching and attaching again puts the block last among its siblings, so the blocks are
         // the same but the record order differs.
         eng::SceneObject* b = m.holders[0]->GetChild(0);
         b->SetParent(nullptr);
         b->SetParent(m.holders[0]);
       },
       {true, false}},
      {"a block to the other holder", {}, [](auto& m, auto&) { m.holders[0]->GetChild(3)->SetParent(m.holders[1]); }, {true, true}},
      {"a holder moved", {}, [](auto& m, auto&) { m.holders[1]->SetLocalPosition(eng::vec3(4, 0, 1)); }, {false, true}},
      {"the whole mine moved", {}, [](auto& m, auto&) { m.root->SetLocalPosition(eng::vec3(0, 2, 0)); }, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingStore store;
    Load load(store);
    load.mine.data->Load();
    if (c.before) c.before(load.mine, load.world);
    load.mine.data->Save();
    std::vector<std::string> before;
    std::vector<int> writes;
    // Baseline after the first save, which has already written the holders; later counts are
    // compared as differences from it.
    for (std::size_t h = 0; h < 2; ++h) {
      before.push_back(store.GetString(MineData::HolderKey(h)));
      writes.push_back(store.writes[MineData::HolderKey(h)]);
    }
    c.change(load.mine, load.world);
    load.mine.data->Save();
    for (std::size_t h = 0; h < 2; ++h) {
      const std::string key = MineData::HolderKey(h);
      const std::string text = store.GetString(key);
      // HolderRecords() is called on the mine as it stands now, so stale text reused by Save()
      // fails here.
      EXPECT_EQ(text, eng::JsonHelper::ToJson(MineData::HolderRecords(*load.mine.holders[h]))) << h;
      EXPECT_EQ(text != before[h], c.changed[h]) << h;
      EXPECT_EQ(store.writes[key] - writes[h], c.changed[h] ? 1 : 0) << h;
    }
  }
}

TEST(MineDataTest, EmptyStoreGeneratesAndTheSaveWritesEveryHolder) {
  eng::MemoryPrefStore store;
  Load load(store);
  load.mine.data->Load();
  EXPECT_EQ(load.mine.holders[0]->childCount(), 9);
  EXPECT_EQ(load.mine.holders[1]->childCount(), 9);
  load.mine.data->Save();
  EXPECT_EQ(store.GetInt("MineSaved", 0), 1);
  for (const char* key : {"Mine 0", "Mine 1"}) {
    auto records = eng::JsonHelper::FromJson<BlockData>(store.GetString(key));
    ASSERT_TRUE(records) << key;
    EXPECT_EQ(records->size(), 9u);
  }
  EXPECT_FALSE(store.HasKey("Mine 2"));
}

TEST(MineDataTest, SaveThenRebuildGivesTheSameMineWithMinedPartsAndShells) {
  eng::MemoryPrefStore store;
  // Declared outside the inner scope because the first world is gone when the later ones are
  // compared with it.
  std::vector<std::vector<BlockData>> saved;
  {
    Load first(store);
    first.mine.data->Load();
    // Mine a few parts: part 0 of block 4 of holder 1 (its shell must come back off), parts 1
    // and 3 of block 0 of holder 0.
    first.mine.holders[1]->GetChild(4)->GetChild(0)->SetActive(false);
    first.mine.holders[0]->GetChild(0)->GetChild(1)->SetActive(false);
    first.mine.holders[0]->GetChild(0)->GetChild(3)->SetActive(false);
    first.world.Frame(0.02f);
    first.mine.data->Save();
    for (auto* h : first.mine.holders) saved.push_back(MineData::HolderRecords(*h));
  }
  Load second(store, 2, {}, 99);  // another seed: nothing may be drawn anew
  second.mine.data->Load();
  for (std::size_t i = 0; i < 2; ++i) ExpectSameLayout(MineData::HolderRecords(*second.mine.holders[i]), saved[i]);

  // Part 0 decides the shell's collider. Block 4 of holder 1 lost that part and comes back with
  // the collider off; block 0 of holder 0 lost parts 1 and 3 and keeps its collider on.
  for (std::size_t h = 0; h < 2; ++h)
    for (int b = 0; b < second.mine.holders[h]->childCount(); ++b) {
      eng::SceneObject* block = second.mine.holders[h]->GetChild(b);
      const bool shellOff = h == 1 && b == 4;
      EXPECT_EQ(block->GetComponent<eng::BoxCollider>()->enabled(), !shellOff) << h << " " << b;
    }
  EXPECT_EQ(saved[0][0].activeBlocks, (std::vector<bool>{true, false, true, false}));

  // Saved again with nothing mined in between: the same records.
  second.mine.data->Save();
  Load third(store);
  third.mine.data->Load();
  for (std::size_t i = 0; i < 2; ++i) ExpectSameLayout(MineData::HolderRecords(*third.mine.holders[i]), saved[i]);
}

TEST(MineDataTest, ADamagedOrMissingLayoutRegeneratesThatHolderOnly) {
  struct Case {
    const char* name;
    bool present;
    const char* text;
  };
  // The damage goes to the middle one of three holders, so a failure that spills over to the one
  // before or after shows up.
  const Case cases[] = {{"not JSON", true, "{\"Items\":[{\"type\":1,"},
                        {"wrong shape", true, "[1,2,3]"},
                        {"empty text", true, ""},
                        // Beyond the range of a float: no block may stand at infinity.
                        {"position out of range", true,
                         R"({"Items":[{"type":1,"position":{"x":1e39,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},)"
                         R"("activeBlocks":[true]}]})"},
                        {"angle out of range", true,
                         R"({"Items":[{"type":1,"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":-1e40,"z":0},)"
                         R"("activeBlocks":[true]}]})"},
                        {"missing", false, ""}};
  for (const Case& c : cases) {
    eng::MemoryPrefStore store;
    std::vector<BlockData> holder0;
    {
      Load first(store, 3);
      first.mine.data->Load();
      // Both loads use seed 3, so a regenerated holder 0 could equal the saved one. The mined part
      // makes the two differ.
      first.mine.holders[0]->GetChild(2)->GetChild(1)->SetActive(false);
      first.mine.data->Save();
      holder0 = MineData::HolderRecords(*first.mine.holders[0]);
    }
    if (c.present)
      store.SetString("Mine 1", c.text);
    else
      store.DeleteKey("Mine 1");
    // Capturing starts here, so the counts below cover the second load alone. One warning in total
    // means holders 0 and 2 loaded without any.
    eng::LogCapture log;
    Load second(store, 3);
    second.mine.data->Load();
    ExpectSameLayout(MineData::HolderRecords(*second.mine.holders[0]), holder0);
    EXPECT_EQ(second.mine.holders[1]->childCount(), 9) << c.name;
    EXPECT_EQ(second.mine.holders[2]->childCount(), 9) << c.name;
    EXPECT_EQ(log.CountContaining("saved layout of holder 1 is"), 1) << c.name;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1) << c.name;
  }
}

TEST(MineDataTest, SavedRecordsAreTakenWithinWhatTheBlocksAndTheGridAllow) {
  eng::MemoryPrefStore store;
  store.SetInt("MineSaved", 1);
  // Six part entries on a four-part block, an unknown type, and a record count far above
  // 4 x the 3 x 3 grid.
  std::vector<BlockData> records;
  records.push_back({static_cast<ResourceType>(3), {1, 0, 1}, {0, 90, 0}, {true, false, true, true, false, false}});
  for (int i = 0; i < 100; ++i) records.push_back({ResourceType::Coal, {0, 0, float(i)}, {0, 0, 0}, {true, true, true, true}});
  store.SetString("Mine 0", eng::JsonHelper::ToJson(records));
  store.SetString("Mine 1", R"({"Items":[]})");
  Load load(store);
  eng::LogCapture log;
  load.mine.data->Load();
  eng::SceneObject* holder = load.mine.holders[0];
  // Of the 101 planted records, 4 x 9 = 36 are built and 65 dropped.
  ASSERT_EQ(holder->childCount(), 36);
  game::Block* first = holder->GetChild(0)->GetComponent<game::Block>();
  // The planted type 3 comes back as stone. Entries 4 and 5 of its six part states have no part to
  // apply to.
  EXPECT_EQ(first->GetBlockType(), ResourceType::Stone);
  EXPECT_FALSE(holder->GetChild(0)->GetChild(1)->activeSelf());
  EXPECT_TRUE(holder->GetChild(0)->GetChild(3)->activeSelf());
  EXPECT_EQ(holder->GetChild(1)->GetComponent<game::Block>()->GetBlockType(), ResourceType::Coal);
  // A holder saved without blocks where the grid places nine lost them to damage: a new grid.
  EXPECT_EQ(load.mine.holders[1]->childCount(), 9);
  EXPECT_TRUE(log.Contains("holds no blocks where the grid places 9"));
  EXPECT_EQ(store.GetString("Mine 1.damaged"), R"({"Items":[]})");
  EXPECT_TRUE(log.Contains("more parts than its template has"));
  EXPECT_TRUE(log.Contains("only the first 36 are built"));
}

// One bad number costs its own block only, and the saved text is kept before the next save
// replaces it.
TEST(MineDataTest, ABadRecordIsLeftOutAloneAndTheSavedTextIsKept) {
  // Part 1 is off, which lets the checks below see that the record's own part states were applied.
  const std::string good = R"({"type":1,"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[true,false,true,true]})";
  // One fault each: an x beyond the range of a float, a type written as 2.0, a position without y,
  // and numbers in the list of part flags. All carry type 2, so the coal check below would also
  // catch one that got built.
  const std::vector<std::string> bad = {
      R"({"type":2,"position":{"x":1e39,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[true]})",
      R"({"type":2.0,"position":{"x":1,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[true]})",
      R"({"type":2,"position":{"x":1,"z":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[true]})",
      R"({"type":2,"position":{"x":1,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[1,0]})",
  };
  for (const std::string& record : bad) {
    SCOPED_TRACE(record);
    eng::MemoryPrefStore store;
    store.SetInt("MineSaved", 1);
    // The bad record stands in the middle: the one after it has to survive as well as the one
    // before.
    const std::string text = "{\"Items\":[" + good + "," + record + "," + good + "]}";
    store.SetString("Mine 0", text);
    Load load(store, 1);
    eng::LogCapture log;
    load.mine.data->Load();
    eng::SceneObject* holder = load.mine.holders[0];
    ASSERT_EQ(holder->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(holder->GetChild(i)->GetComponent<game::Block>()->GetBlockType(), ResourceType::Coal);
      EXPECT_FALSE(holder->GetChild(i)->GetChild(1)->activeSelf());
    }
    EXPECT_TRUE(log.Contains("has 1 unreadable block records")) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_EQ(store.GetString("Mine 0.damaged"), text);
    // This save replaces "Mine 0" with the two blocks that were built; the kept copy must not
    // change with it.
    load.mine.data->Save();
    EXPECT_EQ(store.GetString("Mine 0.damaged"), text);
    EXPECT_EQ(eng::JsonHelper::FromJson<BlockData>(store.GetString("Mine 0"))->size(), 2u);
  }
}

TEST(MineDataTest, ResetDeletesTheMineAndStopsSaves) {
  eng::MemoryPrefStore store;
  {
    Load first(store);
    first.mine.data->Load();
    first.mine.data->Save();
    ASSERT_TRUE(store.HasKey("Mine 1"));
    first.mine.data->ResetProgress();
    // Must write nothing, or the deleted mine, whose blocks were loaded in this world, would
    // return to the store.
    first.mine.data->Save();
    EXPECT_FALSE(store.HasKey("Mine 0"));
    EXPECT_FALSE(store.HasKey("Mine 1"));
    EXPECT_FALSE(store.HasKey("MineSaved"));
  }
  Load second(store, 2, {}, 1234);
  second.mine.data->Load();
  EXPECT_EQ(second.mine.holders[0]->childCount(), 9);
  // The stop on saving belongs to the MineData that was reset, not to the store, so a new scene
  // saves again.
  second.mine.data->Save();
  EXPECT_TRUE(store.HasKey("MineSaved"));
}
