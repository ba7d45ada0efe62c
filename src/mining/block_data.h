#pragma once
// The saved record of one block of the mine. JSON members carry the field names exactly:
//   {"type":1,"position":{"x":..,"y":..,"z":..},"rotation":{"x":..,"y":..,"z":..},"activeBlocks":[true,..]}
#include <string>
#include <string_view>
#include <vector>

#include "core/resource_type.h"
#include "engine/json.h"
#include "engine/math.h"

namespace game {

struct BlockData {
  ResourceType type = ResourceType::Stone;
  eng::vec3 position{0};    // world position, scene units
  eng::vec3 rotation{0};    // local Euler angles relative to the holder, degrees
  std::vector<bool> activeBlocks;  // one entry per part, in child order; false once mined
};

void to_json(eng::Json& j, const BlockData& b);
// The text eng::Json(b).dump() gives, written straight: a save remakes it for every block that
// changed, and most of that cost went into building the document first.
std::string RecordText(const BlockData& b);
// Throws on a record whose members are missing or of the wrong kind; JsonHelper turns that into
// an unreadable text. Any integer is accepted as a type (the mine builds stone for unknown ones).
void from_json(const eng::Json& j, BlockData& b);

// Reads a layout in the compact form it is written in ({"Items":[...]}, members in record order,
// no spaces) straight into records, without building a document first. False for a text in any
// other form (`out` then holds no meaning), which the general reader takes instead; the records
// read are the ones the general reader gives, none left out.
bool ReadCompactLayout(std::string_view text, std::vector<BlockData>& out);

}  // namespace game
