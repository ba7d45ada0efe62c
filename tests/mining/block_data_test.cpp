/*
 * Pins down the JSON text of BlockData records from both directions. Writing goes through
 * JsonHelper::ToJson and RecordText, which must give the same bytes as the general Json document's
 * dump. Reading goes through JsonHelper::FromJson, which tolerates unknown types, and through
 * ReadCompactLayout, which accepts the compact form alone and returns false for the rest. The
 * tests keep no state between them. Where both readers accept a text, the general one is the
 * reference that the compact one has to match.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/json.h"
#include "mining/block_data.h"

using game::BlockData;
using game::ResourceType;

TEST(BlockDataTest, LayoutTextIsTheCompactRecordFormat) {
  // The values show the number format: whole floats keep ".0" (-2 gives -2.0), and 0.1f is written
  // as 0.1, not as the longer digits it would have once widened to double. Keys stand in a fixed
  // order with no spaces.
  std::vector<BlockData> records{{ResourceType::Coal, {1.5f, 0, -2}, {0, 90, 0}, {true, false}},
                                 {ResourceType::Stone, {0.1f, 0, 0}, {0, 0, 0}, {}}};
  EXPECT_EQ(eng::JsonHelper::ToJson(records),
            R"({"Items":[{"type":1,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},)"
            R"("activeBlocks":[true,false]},{"type":0,"position":{"x":0.1,"y":0.0,"z":0.0},)"
            R"("rotation":{"x":0.0,"y":0.0,"z":0.0},"activeBlocks":[]}]})");
  EXPECT_EQ(eng::JsonHelper::ToJson(std::vector<BlockData>{}), R"({"Items":[]})");
}

TEST(BlockDataTest, ARecordsTextIsTheDocumentsDump) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Cases where a hand-built number text could stray from the dump: negative zero, very small and
  // very large exponents, a denormal (1e-45f), NaN and the infinities, which JSON has no number
  // for, a type outside the enum, and 33 flags.
  const BlockData records[] = {
      {ResourceType::Coal, {1.5f, 0, -2}, {0, 90, 0}, {true, false}},
      {ResourceType::Stone, {0.1f, -0.0f, 123456.7f}, {-0.0f, 180, 359.99997f}, {}},
      {ResourceType::Iron, {1e-5f, 3.4e38f, -1.17549435e-38f}, {1e-45f, 1e7f, 1e16f}, {false, false, true, true}},
      {ResourceType::Iron, {nan, inf, -inf}, {0.3f, 2.5e-7f, 1e15f}, {true}},
      {static_cast<ResourceType>(-3), {7.1f, -3.25f, 0.5f}, {0, 270, 0}, std::vector<bool>(33, true)},
  };
  // Compares text, not values, so a change to how Json prints numbers or orders keys has to be
  // matched in RecordText.
  for (const BlockData& b : records) EXPECT_EQ(game::RecordText(b), eng::Json(b).dump());
}

TEST(BlockDataTest, ReadsBackWhatItWrites) {
  // 7.1f has no exact binary form, so the exact comparisons below hold only if the text carries
  // enough digits to restore the same float.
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
  // Numbers that belong to no type, below and above the range, do not fail the read: the record is
  // kept and becomes Stone.
  for (const char* type : {"3", "4", "99", "-1"}) {
    auto back = eng::JsonHelper::FromJson<BlockData>(std::string(R"({"Items":[{"type":)") + type + "," + record + "}]}");
    ASSERT_TRUE(back) << type;
    EXPECT_EQ((*back)[0].type, ResourceType::Stone) << type;
  }
  // One bad record makes the whole text unreadable. The cases run from cut-off text and a wrong
  // root, through Items that is no array, to a type given as a string, a position without z, and a
  // flag given as 1 instead of true.
  for (const char* bad : {"", "{", "[]", R"({"Items":3})", R"({"Items":[{"type":"coal"}]})",
                          R"({"Items":[{"type":1,"position":{"x":0,"y":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[]}]})",
                          R"({"Items":[{"type":1,"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0},"activeBlocks":[1]}]})"})
    EXPECT_FALSE(eng::JsonHelper::FromJson<BlockData>(bad)) << bad;
}

namespace {
// Compares in order, field by field. Since -0.0 equals 0.0 here, a lost sign goes unnoticed, and a
// record holding NaN would not even equal itself.
bool SameRecords(const std::vector<BlockData>& a, const std::vector<BlockData>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].type != b[i].type || a[i].position != b[i].position || a[i].rotation != b[i].rotation ||
        a[i].activeBlocks != b[i].activeBlocks)
      return false;
  return true;
}
}  // namespace

TEST(BlockDataTest, TheCompactReaderReadsWhatTheGeneralReaderReadsOrTurnsTheTextAway) {
  const std::vector<BlockData> written{{ResourceType::Coal, {1.5f, -0.0f, -2}, {0, 90, 0}, {true, false}},
                                       {ResourceType::Iron, {1e-5f, 3.4e38f, -1.17549435e-38f}, {0, 270.25f, 0}, {}},
                                       {ResourceType::Stone, {0.1f, 0, 123456.7f}, {-0.0f, 180, -0.0f}, {false, false, true, true}}};
  const std::string text = eng::JsonHelper::ToJson(written);
  std::vector<BlockData> compact;
  ASSERT_TRUE(game::ReadCompactLayout(text, compact));
  EXPECT_TRUE(SameRecords(compact, written));
  // SameRecords cannot tell -0.0 from 0.0, so the sign is checked separately.
  EXPECT_TRUE(std::signbit(compact[0].position.y));
  // The vector still holds three records from the read above, so this also requires the reader to
  // replace old contents rather than append.
  ASSERT_TRUE(game::ReadCompactLayout(R"({"Items":[]})", compact));
  EXPECT_TRUE(compact.empty());

  const std::string one = R"({"type":1,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})";
  const auto items = [](const std::string& records) { return R"({"Items":[)" + records + "]}"; };
  // Compact texts with unusual numbers: an unknown type, both spellings of the exponent, a type of
  // -0, and 4294967298, which is 2^32 + 2 and so does not fit 32 bits. The last one also has a
  // second record after it.
  const std::string readWithTypes[] = {items(R"({"type":7,"position":{"x":1e-05,"y":2E+3,"z":-0.5},"rotation":{"x":0.0,"y":0.0,"z":0.0},"activeBlocks":[]})"),
                                       items(R"({"type":-0,"position":{"x":1.0,"y":0.0,"z":0.0},"rotation":{"x":0.0,"y":0.0,"z":0.0},"activeBlocks":[false]})"),
                                       items(R"({"type":4294967298,"position":{"x":1.0,"y":0.0,"z":0.0},"rotation":{"x":0.0,"y":0.0,"z":0.0},"activeBlocks":[false]},)" + one)};
  for (const std::string& t : readWithTypes) {
    ASSERT_TRUE(game::ReadCompactLayout(t, compact)) << t;
    const auto general = eng::JsonHelper::FromJson<BlockData>(t);
    ASSERT_TRUE(general) << t;
    EXPECT_TRUE(SameRecords(compact, *general)) << t;
  }

  // Readable by the general reader but not in the compact form, or not readable at all: left to
  // the general reader, which knows what to make of them.
  const std::string others[] = {
      "", "{", items(one).substr(1), items(one) + " ", " " + items(one), items(one + ","), items(one + "," + one).substr(0, 150),
      R"({"Items" : [])" "}",
      items(R"({"type":1,"position":{"x":1,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})"),
      items(R"({"type":1.0,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})"),
      items(R"({"type":01,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})"),
      items(R"({"type":9223372036854775808,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})"),
      items(R"({"type":1,"position":{"x":1e39,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})"),
      items(R"({"type":1,"position":{"x":1.,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})"),
      items(R"({"type":1,"position":{"y":0.0,"x":1.5,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})"),
      items(R"({"position":{"x":1.5,"y":0.0,"z":-2.0},"type":1,"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true]})"),
      items(R"({"type":1,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true,]})"),
      items(R"({"type":1,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[1]})"),
      items(R"({"type":1,"position":{"x":1.5,"y":0.0,"z":-2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"activeBlocks":[true],"extra":0})"),
  };
  // Near misses of the accepted form: a coordinate written 1 instead of 1.0, a type of 2^63, one
  // past the largest signed 64-bit value, and 1e39, beyond the float maximum of about 3.4e38. Only
  // the refusal is checked, not what is left in the vector.
  for (const std::string& t : others) EXPECT_FALSE(game::ReadCompactLayout(t, compact)) << t;
}
