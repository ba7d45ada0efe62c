#include "mining/block_data.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/number_text.h"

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

// A cursor over the compact text; every step either matches exactly or fails.
struct CompactReader {
  const char* at;
  const char* end;

  bool Literal(std::string_view s) {
    if (static_cast<std::size_t>(end - at) < s.size() || std::string_view(at, s.size()) != s) return false;
    at += s.size();
    return true;
  }
  // Where a JSON number starting at `at` ends, or null when none starts there; `fraction` tells
  // whether it has a fraction or an exponent.
  const char* NumberEnd(bool* fraction) const {
    const char* p = at;
    const auto digit = [&p, this] { return p < end && *p >= '0' && *p <= '9'; };
    if (p < end && *p == '-') ++p;
    if (!digit()) return nullptr;
    if (*p == '0')
      ++p;
    else
      while (digit()) ++p;
    *fraction = false;
    if (p < end && *p == '.') {
      ++p;
      if (!digit()) return nullptr;
      while (digit()) ++p;
      *fraction = true;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p < end && (*p == '+' || *p == '-')) ++p;
      if (!digit()) return nullptr;
      while (digit()) ++p;
      *fraction = true;
    }
    return p;
  }
  // A whole number within the 64-bit range, as the general reader reads a record's type.
  bool Type(ResourceType* type) {
    bool fraction = false;
    const char* stop = NumberEnd(&fraction);
    if (!stop || fraction) return false;
    std::int64_t raw = 0;
    const auto [ptr, ec] = std::from_chars(at, stop, raw);
    if (ec != std::errc() || ptr != stop) return false;
    at = stop;
    *type = (raw == 1 || raw == 2) ? static_cast<ResourceType>(raw) : ResourceType::Stone;
    return true;
  }
  // A number with a fraction or an exponent that reads as a float within range, the way the
  // general reader reads it; whole numbers and the rest are left to that reader.
  bool Float(float* v) {
    bool fraction = false;
    const char* stop = NumberEnd(&fraction);
    if (!stop || !fraction) return false;
    const auto [ptr, ec] = eng::FromChars(at, stop, *v);
    if (ec != std::errc() || ptr != stop || !std::isfinite(*v)) return false;
    at = stop;
    return true;
  }
  bool Vector(eng::vec3* v) {
    return Literal("{\"x\":") && Float(&v->x) && Literal(",\"y\":") && Float(&v->y) && Literal(",\"z\":") && Float(&v->z) &&
           Literal("}");
  }
  bool Flags(std::vector<bool>* flags) {
    flags->clear();
    if (!Literal("[")) return false;
    if (Literal("]")) return true;
    do {
      if (Literal("true"))
        flags->push_back(true);
      else if (Literal("false"))
        flags->push_back(false);
      else
        return false;
    } while (Literal(","));
    return Literal("]");
  }
  bool Record(BlockData* b) {
    return Literal("{\"type\":") && Type(&b->type) && Literal(",\"position\":") && Vector(&b->position) &&
           Literal(",\"rotation\":") && Vector(&b->rotation) && Literal(",\"activeBlocks\":") && Flags(&b->activeBlocks) &&
           Literal("}");
  }
};

}  // namespace

bool ReadCompactLayout(std::string_view text, std::vector<BlockData>& out) {
  out.clear();
  CompactReader r{text.data(), text.data() + text.size()};
  if (!r.Literal("{\"Items\":[")) return false;
  if (!r.Literal("]")) {
    // About 120 characters a record.
    out.reserve(text.size() / 100);
    do {
      if (!r.Record(&out.emplace_back())) return false;
    } while (r.Literal(","));
    if (!r.Literal("]")) return false;
  }
  return r.Literal("}") && r.at == r.end;
}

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

namespace {

// As the document's dump writes a float: the library's own shortest text, null when not finite.
void AppendFloat(std::string& out, float v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char text[64];
  const char* end = nlohmann::detail::to_chars(text, text + sizeof text, v);
  out.append(text, static_cast<std::size_t>(end - text));
}

void AppendVector(std::string& out, eng::vec3 v) {
  out += "{\"x\":";
  AppendFloat(out, v.x);
  out += ",\"y\":";
  AppendFloat(out, v.y);
  out += ",\"z\":";
  AppendFloat(out, v.z);
  out += '}';
}

}  // namespace

std::string RecordText(const BlockData& b) {
  std::string out = "{\"type\":" + std::to_string(static_cast<int>(b.type)) + ",\"position\":";
  AppendVector(out, b.position);
  out += ",\"rotation\":";
  AppendVector(out, b.rotation);
  out += ",\"activeBlocks\":[";
  for (std::size_t i = 0; i < b.activeBlocks.size(); ++i) {
    if (i > 0) out += ',';
    out += b.activeBlocks[i] ? "true" : "false";
  }
  out += "]}";
  return out;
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
