/*
 * Checks JsonHelper with one sample record type: a list goes out as text wrapped in an object with
 * an Items array and comes back as an optional list. The JSON library finds the to_json and
 * from_json pairs by argument-dependent lookup, so BlockRecord's pair relies on those of its
 * position and rotation. One test fixes the exact text, one sends floats both ways and compares
 * their bits, and one feeds in damaged text and expects an empty optional instead of an exception.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

namespace eng {
namespace {

struct Vec3Record {
  float x = 0, y = 0, z = 0;
};
// The default w of 1 makes an unset rotation the identity turn, which the exact-text test relies
// on for its second record.
struct QuatRecord {
  float x = 0, y = 0, z = 0, w = 1;
};
// The shape of a saved block: type, place, turn and which of its parts are still there.
struct BlockRecord {
  int type = 0;
  Vec3Record position;
  QuatRecord rotation;
  std::vector<bool> activeBlocks;
};

void to_json(Json& j, const Vec3Record& v) { j = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
// at() throws when a key is missing and get_to() when a type does not fit; the rejection test
// relies on both, for example for a position without z.
void from_json(const Json& j, Vec3Record& v) {
  j.at("x").get_to(v.x);
  j.at("y").get_to(v.y);
  j.at("z").get_to(v.z);
}
// The keys are expected in the text in the order given here: w stays last, although sorting by
// name would put it before x.
void to_json(Json& j, const QuatRecord& q) { j = Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}; }
void from_json(const Json& j, QuatRecord& q) {
  j.at("x").get_to(q.x);
  j.at("y").get_to(q.y);
  j.at("z").get_to(q.z);
  j.at("w").get_to(q.w);
}
void to_json(Json& j, const BlockRecord& b) {
  j = Json{{"type", b.type}, {"position", b.position}, {"rotation", b.rotation}, {"activeBlocks", b.activeBlocks}};
}
void from_json(const Json& j, BlockRecord& b) {
  j.at("type").get_to(b.type);
  j.at("position").get_to(b.position);
  j.at("rotation").get_to(b.rotation);
  j.at("activeBlocks").get_to(b.activeBlocks);
}

// Compares bytes because == treats -0.0f and 0.0f as equal and would miss a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(JsonHelper, WritesCompactTextInRecordOrderWithShortestFloats) {
  const std::vector<BlockRecord> items = {
      {1, {2.5f, 0.1f, -3.0f}, {0, 0.70710677f, 0, 0.70710677f}, {true, false, true}},
      {0, {0, 1e-7f, 100}, {}, {}},
  };
  // 0.1f must come out as 0.1, not as the longer digits of its value widened to double, and whole
  // numbers keep a ".0".
  EXPECT_EQ(JsonHelper::ToJson(items),
            "{\"Items\":["
            "{\"type\":1,\"position\":{\"x\":2.5,\"y\":0.1,\"z\":-3.0},"
            "\"rotation\":{\"x\":0.0,\"y\":0.70710677,\"z\":0.0,\"w\":0.70710677},\"activeBlocks\":[true,false,true]},"
            "{\"type\":0,\"position\":{\"x\":0.0,\"y\":1e-07,\"z\":100.0},"
            "\"rotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0},\"activeBlocks\":[]}"
            "]}");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<BlockRecord>{}), "{\"Items\":[]}");
}

TEST(JsonHelper, RoundTripKeepsEveryFloatBitForBit) {
  const std::vector<float> floats = {0.1f, 1 / 3.f, -1e-7f, 2.5f, 123456.79f, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, -0.0f};
  std::vector<BlockRecord> items;
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const float f = floats[i];
    // The index also varies the other fields: types run from -3 to 6 and the lists of parts from
    // no entries to nine.
    items.push_back({static_cast<int>(i) - 3, {f, -f, f * 0.5f}, {f, 0, -f, 1}, std::vector<bool>(i, true)});
  }
  const auto back = JsonHelper::FromJson<BlockRecord>(JsonHelper::ToJson(items));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(floats[i]);
    const BlockRecord& a = items[i];
    const BlockRecord& b = (*back)[i];
    EXPECT_EQ(a.type, b.type);
    EXPECT_TRUE(SameBits(a.position.x, b.position.x) && SameBits(a.position.y, b.position.y) &&
                SameBits(a.position.z, b.position.z));
    EXPECT_TRUE(SameBits(a.rotation.x, b.rotation.x) && SameBits(a.rotation.z, b.rotation.z) &&
                SameBits(a.rotation.w, b.rotation.w));
    EXPECT_EQ(a.activeBlocks, b.activeBlocks);
  }
  const auto empty = JsonHelper::FromJson<BlockRecord>("{\"Items\":[]}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(JsonHelper, TextThatIsNotTheWrapperReadsAsNothingWithoutThrowing) {
  const char* good = "{\"type\":1,\"position\":{\"x\":1,\"y\":2,\"z\":3},\"rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},"
                     "\"activeBlocks\":[true]}";
  // Shows that the sample itself is accepted, so a rejection below comes from the damage around
  // it.
  ASSERT_TRUE(JsonHelper::FromJson<BlockRecord>(std::string("{\"Items\":[") + good + "]}").has_value());
  // Goes from text that does not parse, through valid JSON of the wrong shape, to wrong items.
  // 1e39 is beyond float's largest value of about 3.4e38, and a null after two good records must
  // reject the whole list.
  const std::vector<std::string> bad = {
      "",
      "not json at all",
      "{\"Items\":[",
      std::string("{\"Items\":[") + good,  // cut off
      "null",
      "[]",
      "{}",
      "{\"items\":[]}",
      "{\"Items\":{}}",
      "{\"Items\":\"[]\"}",
      "{\"Items\":[1,2]}",
      "{\"Items\":[{}]}",
      "{\"Items\":[{\"type\":\"one\",\"position\":{\"x\":1,\"y\":2,\"z\":3},\"rotation\":{\"x\":0,\"y\":0,\"z\":0,"
      "\"w\":1},\"activeBlocks\":[]}]}",
      "{\"Items\":[{\"type\":1,\"position\":{\"x\":1,\"y\":2},\"rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},"
      "\"activeBlocks\":[]}]}",
      "{\"Items\":[{\"type\":1,\"position\":{\"x\":1,\"y\":2,\"z\":3},\"rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},"
      "\"activeBlocks\":[1]}]}",
      "{\"Items\":[{\"type\":1,\"position\":{\"x\":1e39,\"y\":2,\"z\":3},\"rotation\":{\"x\":0,\"y\":0,\"z\":0,"
      "\"w\":1},\"activeBlocks\":[]}]}",
      std::string("{\"Items\":[") + good + "," + good + ",null]}",
  };
  for (const auto& text : bad) {
    SCOPED_TRACE(text);
    std::optional<std::vector<BlockRecord>> out;
    EXPECT_NO_THROW(out = JsonHelper::FromJson<BlockRecord>(text));
    EXPECT_FALSE(out.has_value());
  }
}

}  // namespace
}  // namespace eng
