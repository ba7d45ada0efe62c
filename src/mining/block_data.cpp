#include "mining/block_data.h"

#include <cmath>

namespace game {

namespace {

// Members go straight into the reserved member list: the saved layout of a large mine is
// thousands of these records, and building them is most of a save's cost.
using Members = eng::Json::object_t::Container;

eng::Json VectorJson(eng::vec3 v) {
  eng::Json j(eng::Json::value_t::object);
  Members& m = j.get_ref<eng::Json::object_t&>();
  m.reserve(3);
  m.emplace_back("x", v.x);
  m.emplace_back("y", v.y);
  m.emplace_back("z", v.z);
  return j;
}

// A coordinate beyond the float range reads as infinite, which no block can stand at.
float Coordinate(const eng::Json& j) {
  const float v = j.get<float>();
  if (!std::isfinite(v)) throw eng::Json::type_error::create(302, "a coordinate is beyond the float range", &j);
  return v;
}

eng::vec3 VectorFromJson(const eng::Json& j) { return {Coordinate(j.at("x")), Coordinate(j.at("y")), Coordinate(j.at("z"))}; }

}  // namespace

void to_json(eng::Json& j, const BlockData& b) {
  eng::Json active(eng::Json::value_t::array);
  auto& entries = active.get_ref<eng::Json::array_t&>();
  entries.reserve(b.activeBlocks.size());
  for (bool on : b.activeBlocks) entries.emplace_back(on);
  j = eng::Json(eng::Json::value_t::object);
  Members& m = j.get_ref<eng::Json::object_t&>();
  m.reserve(4);
  m.emplace_back("type", static_cast<int>(b.type));
  m.emplace_back("position", VectorJson(b.position));
  m.emplace_back("rotation", VectorJson(b.rotation));
  m.emplace_back("activeBlocks", std::move(active));
}

void from_json(const eng::Json& j, BlockData& b) {
  const eng::Json& type = j.at("type");
  if (!type.is_number_integer()) throw eng::Json::type_error::create(302, "block type is not a whole number", &type);
  const auto raw = type.get<std::int64_t>();
  // Out-of-range values become an unknown type, which builds stone.
  b.type = (raw == 1 || raw == 2) ? static_cast<ResourceType>(raw) : ResourceType::Stone;
  b.position = VectorFromJson(j.at("position"));
  b.rotation = VectorFromJson(j.at("rotation"));
  const eng::Json& active = j.at("activeBlocks");
  if (!active.is_array()) throw eng::Json::type_error::create(302, "activeBlocks is not an array", &active);
  b.activeBlocks.clear();
  b.activeBlocks.reserve(active.size());
  for (const auto& e : active) b.activeBlocks.push_back(e.get<bool>());
}

}  // namespace game
