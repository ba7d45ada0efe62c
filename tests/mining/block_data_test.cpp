#include <gtest/gtest.h>

#include "engine/json.h"
#include "mining/block_data.h"

using game::BlockData;
using game::ResourceType;

TEST(BlockDataTest, LayoutTextIsTheCompactRecordFormat) {
  std::vector<BlockData> records{{ResourceType::Coal, {1.5f, 0, -2}, {0, 90, 0}, {true, false}},
                                 {ResourceType::Stone, {0.1f, 0, 0}, {0, 0, 0}, {}}};
  EXPECT_EQ(eng::JsonHelper::ToJson(records),
            R"({"Items":[{"type":1,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},)"
            R"("activeBlocks":[true,false]},{"type":0,"position":{"x":0.1,"y":0.0,"z":0.0},)"
            R"("rotation":{"x":0.0,"y":0.0,"z":0.0},"activeBlocks":[]}]})");
  EXPECT_EQ(eng::JsonHelper::ToJson(std::vector<BlockData>{}), R"({"Items":[]})");
}

TEST(BlockDataTest, ReadsBackWhatItWrites) {
  std::vector<BlockData> records{{ResourceType::Iron, {-3.25f, 0.5f, 7.1f}, {0, 270, 0}, {false, true, true, false}}};
  auto back = eng::JsonHelper::FromJson<BlockData>(eng::JsonHelper::ToJson(records));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0].type, ResourceType::Iron);
  EXPECT_EQ((*back)[0].position, records[0].position);
  EXPECT_EQ((*back)[0].rotation, records[0].rotation);
  EXPECT_EQ((*back)[0].activeBlocks, records[0].activeBlocks);
}

TEST(BlockDataTest, UnknownTypesReadAsStoneAndDamagedRecordsAreUnreadable) {
  const char* record = R"("position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[true])";
  for (const char* type : {"3", "4", "99", "-1"}) {
    auto back = eng::JsonHelper::FromJson<BlockData>(std::string(R"({"Items":[{"type":)") + type + "," + record + "}]}");
    ASSERT_TRUE(back) << type;
    EXPECT_EQ((*back)[0].type, ResourceType::Stone) << type;
  }
  for (const char* bad : {"", "{", "[]", R"({"Items":3})", R"({"Items":[{"type":"coal"}]})",
                          R"({"Items":[{"type":1,"position":{"x":0,"y":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[]}]})",
                          R"({"Items":[{"type":1,"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[1]}]})"})
    EXPECT_FALSE(eng::JsonHelper::FromJson<BlockData>(bad)) << bad;
}
