#include "mining/block_data.h"

namespace game {

namespace {

eng::Json VectorJson(eng::vec3 v) {
  eng::Json j = eng::Json::object();
  j["x"] = v.x;
  j["y"] = v.y;
  j["z"] = v.z;
  return j;
}

eng::vec3 VectorFromJson(const eng::Json& j) {
  return {j.at("x").get<float>(), j.at("y").get<float>(), j.at("z").get<float>()};
}

}  // namespace

void to_json(eng::Json& j, const BlockData& b) {
  j = eng::Json::object();
  j["type"] = static_cast<int>(b.type);
  j["position"] = VectorJson(b.position);
  j["rotation"] = VectorJson(b.rotation);
  eng::Json active = eng::Json::array();
  for (bool on : b.activeBlocks) active.push_back(on);
  j["activeBlocks"] = std::move(active);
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
