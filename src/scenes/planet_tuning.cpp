/*
 * Exposes the numbers, colours and names in PlanetTuning as named settings that can be read and
 * written as text. Register hands SceneSettings one entry per value; for the types handled here
 * the entry is a pair of lambdas, one that formats the member and one that parses new text into
 * it. The parse side leaves the member untouched when the text is refused and fills in an error
 * instead. Rules that span several values are added last as checks, which read the members when
 * they run. Entries and checks hold pointers into the PlanetTuning object, so it has to stay at
 * the same address for as long as the settings are in use.
 */
#include "scenes/planet_tuning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

using eng::vec3;
using eng::vec4;

// Splits at commas and trims spaces around each part, so " 1, 2 ,3" gives "1", "2" and "3". The
// parts are views into the caller's text and must not outlive it. Empty parts are kept rather than
// dropped: "a,,b" gives three parts and "a," gives two, which lets callers that count parts notice
// a stray comma.
std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> parts;
  // Without this, empty text would run through the loop once and give one empty part. The list
  // settings rely on getting no parts here to report that at least one entry is expected.
  if (text.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    parts.push_back(part);
    if (comma == std::string_view::npos) break;
    // After a trailing comma this equals the text's length, which substr and find both accept, so
    // the next round adds an empty last part and ends.
    start = comma + 1;
  }
  return parts;
}

// Demands exactly `count` numbers, no more and no fewer. Numbers are written to `out` as they are
// read, so a failure at the second one leaves the first already overwritten; callers pass a
// temporary and copy it over on success.
bool ParseFloats(std::string_view text, std::size_t count, float* out) {
  const auto parts = SplitList(text);
  if (parts.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!SceneSettings::ParseFloat(parts[i], &out[i])) return false;
  return true;
}

// Joins the numbers in the form ParseFloats and the float list setter read back: commas between
// them, none at the end. A count of zero gives an empty string.
std::string FormatFloats(const float* v, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) s += ',';
    s += SceneSettings::FormatFloat(v[i]);
  }
  return s;
}

// A vector; with a range, each of its numbers must lie in it.
void AddVec3(SceneSettings& s, std::string name, vec3* v, std::string description, float min = -SceneSettings::kFloatMax,
             float max = SceneSettings::kFloatMax) {
  // The default limits double as the mark for "no range". Giving just one limit is enough to count
  // as ranged, and the text then names both.
  const bool ranged = min != -SceneSettings::kFloatMax || max != SceneSettings::kFloatMax;
  // Built once and used twice, in the description and, through the capture below, in the error
  // message, so both state the same range. For limits 0.2 and 3 it reads like ", each 0.2 to 3";
  // without a range it is empty.
  const std::string each = ranged ? ", each " + SceneSettings::FormatFloat(min) + " to " + SceneSettings::FormatFloat(max) : "";
  s.Add({std::move(name), SettingType::String, std::move(description) + " (x,y,z" + each + ")",
         [v] { return FormatFloats(&v->x, 3); },
         [v, min, max, each](std::string_view text, std::string* error) {
           // Parsing goes into a local vector so that a bad third number cannot leave the setting
           // half changed. ParseFloats fills it through the address of x, which relies on x, y and
           // z lying next to each other in memory.
           vec3 parsed;
           bool ok = ParseFloats(text, 3, &parsed.x);
           // `ok` is tested first, so the numbers are compared only after all three were read.
           // Both limits are inclusive.
           for (int i = 0; ok && i < 3; ++i) ok = parsed[i] >= min && parsed[i] <= max;
           if (!ok) {
             *error = "expected three numbers x,y,z" + each + ", got '" + std::string(text) + "'";
             return false;
           }
           *v = parsed;
           return true;
         }});
}

// Cells per axis of a pile; every cell has its place reserved up front, so the count is bounded.
constexpr int kMaxPileCells = 20;

// The whole-number counterpart of AddVec3, with a fixed range instead of an optional one. The
// lower bound of 1 means a grid has at least one cell, and the upper bound of 20 on each axis caps
// a pile at 20 * 20 * 20 = 8000 cells.
void AddIVec3(SceneSettings& s, std::string name, glm::ivec3* v, std::string description) {
  s.Add({std::move(name), SettingType::String, std::move(description) + " (x,y,z, each 1 to " + std::to_string(kMaxPileCells) + ")",
         [v] { return std::to_string(v->x) + "," + std::to_string(v->y) + "," + std::to_string(v->z); },
         [v](std::string_view text, std::string* error) {
           const auto parts = SplitList(text);
           glm::ivec3 parsed;
           // The count has to be settled before the loop, because the loop indexes `parts` by axis
           // and would read past its end if fewer than three had been given.
           bool ok = parts.size() == 3;
           for (int i = 0; ok && i < 3; ++i)
             ok = SceneSettings::ParseInt(parts[i], &parsed[i]) && parsed[i] >= 1 && parsed[i] <= kMaxPileCells;
           if (!ok) {
             *error = "expected three whole numbers x,y,z, each 1 to " + std::to_string(kMaxPileCells) + ", got '" +
                      std::string(text) + "'";
             return false;
           }
           *v = parsed;
           return true;
         }});
}

std::string FormatColor(const vec4& c) {
  // Clamping comes before scaling so that the result stays within 0 to 255. A component of 1.2
  // would otherwise give 306, which needs three hex digits and would break the seven-character
  // form.
  auto byte = [](float f) { return static_cast<int>(eng::Clamp01(f) * 255.0f + 0.5f); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

// Accepts exactly '#' and six hex digits in either case, with no spaces around them, and sets
// alpha to 1. For "#d9905c" the pairs are 217, 144 and 92, stored as about 0.851, 0.565 and 0.361.
// `out` is written only once the whole text has been accepted.
bool ParseColor(std::string_view text, vec4* out) {
  if (text.size() != 7 || text[0] != '#') return false;
  vec4 c{0, 0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    int v = 0;
    // Takes the two digits of component i, at positions 1-2, 3-4 and 5-6. The length check above
    // guarantees that both exist.
    for (char ch : text.substr(1 + i * 2, 2)) {
      const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (d < 0) return false;
      // The first digit ends up multiplied by 16: "d9" goes 0, 13, then 13 * 16 + 9 = 217.
      v = v * 16 + d;
    }
    c[i] = static_cast<float>(v) / 255.0f;
  }
  *out = c;
  return true;
}

// Unlike the list version below, the text is not trimmed, so a space before or after the colour
// makes it fail.
void AddColor(SceneSettings& s, std::string name, vec4* v, std::string description) {
  s.Add({std::move(name), SettingType::String, std::move(description) + " (#rrggbb)", [v] { return FormatColor(*v); },
         [v](std::string_view text, std::string* error) {
           // The setting itself can be the target here, without a temporary, because ParseColor
           // leaves it alone on failure. That property must be kept if ParseColor changes.
           if (!ParseColor(text, v)) {
             *error = "expected a colour #rrggbb, got '" + std::string(text) + "'";
             return false;
           }
           return true;
         }});
}

// Replaces the whole list at once; there is no way to change a single colour. The new colours are
// gathered in a local vector, so one bad entry leaves the old list complete.
void AddColorList(SceneSettings& s, std::string name, std::vector<vec4>* v, std::string description) {
  s.Add({std::move(name), SettingType::String, std::move(description) + " (#rrggbb,#rrggbb,...)",
         [v] {
           std::string out;
           for (std::size_t i = 0; i < v->size(); ++i) {
             if (i) out += ',';
             out += FormatColor((*v)[i]);
           }
           return out;
         },
         [v](std::string_view text, std::string* error) {
           std::vector<vec4> parsed;
           for (auto part : SplitList(text)) {
             vec4 c;
             if (!ParseColor(part, &c)) {
               *error = "expected colours #rrggbb separated by commas, got '" + std::string(text) + "'";
               return false;
             }
             parsed.push_back(c);
           }
           // Reached with no entries only when the text was empty, since SplitList otherwise gives
           // at least one part and a part that is not a colour has already returned above.
           if (parsed.empty()) {
             *error = "expected at least one colour";
             return false;
           }
           *v = std::move(parsed);
           return true;
         }});
}

// Follows the same pattern as AddColorList: any length from one upwards, all or nothing. The
// numbers have no range of their own, so a value such as a negative time passes if ParseFloat
// takes it.
void AddFloatList(SceneSettings& s, std::string name, std::vector<float>* v, std::string description) {
  s.Add({std::move(name), SettingType::String, std::move(description) + " (list of numbers, a,b,...)",
         [v] { return FormatFloats(v->data(), v->size()); },
         [v](std::string_view text, std::string* error) {
           std::vector<float> parsed;
           for (auto part : SplitList(text)) {
             float f = 0;
             if (!SceneSettings::ParseFloat(part, &f)) {
               *error = "expected numbers separated by commas, got '" + std::string(text) + "'";
               return false;
             }
             parsed.push_back(f);
           }
           if (parsed.empty()) {
             *error = "expected at least one number";
             return false;
           }
           *v = std::move(parsed);
           return true;
         }});
}

// Works like AddFloatList but reads each part with ParseInt and formats with to_string, so the
// entries stay whole numbers in both directions.
void AddIntList(SceneSettings& s, std::string name, std::vector<int>* v, std::string description) {
  s.Add({std::move(name), SettingType::String, std::move(description) + " (list of whole numbers, a,b,...)",
         [v] {
           std::string out;
           for (std::size_t i = 0; i < v->size(); ++i) {
             if (i) out += ',';
             out += std::to_string((*v)[i]);
           }
           return out;
         },
         [v](std::string_view text, std::string* error) {
           std::vector<int> parsed;
           for (auto part : SplitList(text)) {
             int n = 0;
             if (!SceneSettings::ParseInt(part, &n)) {
               *error = "expected whole numbers separated by commas, got '" + std::string(text) + "'";
               return false;
             }
             parsed.push_back(n);
           }
           if (parsed.empty()) {
             *error = "expected at least one whole number";
             return false;
           }
           *v = std::move(parsed);
           return true;
         }});
}

// The comma is the only separator and there is no way to escape it, so a name that contains one
// would be read back as two. Spaces inside a name are kept while those around it are trimmed: "Red
// Rock, Dune" gives "Red Rock" and "Dune".
void AddStringList(SceneSettings& s, std::string name, std::vector<std::string>* v, std::string description) {
  s.Add({std::move(name), SettingType::String, std::move(description) + " (names separated by commas)",
         [v] {
           std::string out;
           for (std::size_t i = 0; i < v->size(); ++i) {
             if (i) out += ',';
             out += (*v)[i];
           }
           return out;
         },
         [v](std::string_view text, std::string* error) {
           std::vector<std::string> parsed;
           // Each view is copied into a string of its own, because the text behind the views
           // belongs to the caller and the list lives on after this call.
           for (auto part : SplitList(text)) parsed.emplace_back(part);
           if (parsed.empty()) {
             *error = "expected at least one name";
             return false;
           }
           *v = std::move(parsed);
           return true;
         }});
}

// Registers the four settings of one pile under a common prefix, such as "rover.coalPile.grid" and
// "rover.coalPile.spacing". A field added to PileTuning becomes adjustable for all piles by adding
// it here. `what` only goes into the descriptions.
void AddPile(SceneSettings& s, const std::string& prefix, PileTuning* p, const std::string& what) {
  AddIVec3(s, prefix + ".grid", &p->grid, "cells of the " + what + " pile");
  AddVec3(s, prefix + ".itemScale", &p->itemScale, "item scale in the " + what + " pile");
  AddVec3(s, prefix + ".spacing", &p->spacing, "gap between items of the " + what + " pile");
  AddVec3(s, prefix + ".position", &p->position, "place of the " + what + " pile on its owner");
}

// Registers one upgrade's top level and its two per-level lists under a common prefix. The top
// level may be 0, while each list needs at least one entry.
void AddUpgrade(SceneSettings& s, const std::string& prefix, UpgradeTuning* u, const std::string& what) {
  s.AddInt(prefix + ".maxLevel", &u->maxLevel, "top level of the " + what + " upgrade", 0);
  AddIntList(s, prefix + ".priceLevels", &u->priceLevels, "price of each " + what + " level");
  AddFloatList(s, prefix + ".upgradeLevels", &u->upgradeLevels, "effect value of each " + what + " level");
}

// Used for computed distances and speeds in error messages, where more digits would only distract:
// 30.992 reads "31.0". The checks compare the full value first, so the rounding affects nothing
// but the wording.
std::string OneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The rule that `low` does not lie above `high`.
void AddOrder(SceneSettings& s, std::string lowName, const float* low, std::string highName, const float* high) {
  // Names and pointers are copied into the check, but the numbers behind the pointers are read
  // when it runs. That is why the order in which two bounds are set does not matter. Equal values
  // pass. As in the other checks here, an empty string means the rule holds and any other text is
  // the complaint.
  s.AddCheck([=] {
    if (*low <= *high) return std::string();
    return lowName + " (" + SceneSettings::FormatFloat(*low) + ") is above " + highName + " (" + SceneSettings::FormatFloat(*high) + ")";
  });
}

// The rule that a place the rover drives to lies inside the rim.
void AddOnGround(SceneSettings& s, std::string name, const vec3* place, const float* groundRadius) {
  s.AddCheck([=] {
    // Distance from the centre is measured on the ground plane, so height does not count: (30, 7,
    // 40) is 50 away and just passes with a radius of 50. Only the point itself is tested, not the
    // size of what stands there.
    const float d = std::hypot(place->x, place->z);
    if (d <= *groundRadius) return std::string();
    return name + " (" + FormatFloats(&place->x, 3) + ") lies " + OneDecimal(d) + " from the centre, beyond the ground's edge (planet.groundRadius " +
           SceneSettings::FormatFloat(*groundRadius) + ")";
  });
}

// Grid places from min to max inclusive, one a step; the small allowance keeps a bound that is a
// whole number of steps away, as 0.1 * 190 is not exactly 19.
std::int64_t AxisBlocks(float min, float max, float step) {
  // Written as negated comparisons so that a NaN also ends up here. Zero stands for "no grid", and
  // it keeps a zero step from reaching the division.
  if (!(min <= max) || !(step > 0)) return 0;
  // The extra 1 counts the block at min itself, so 0 to 4 in steps of 2 gives 3. For -9.5 to 9.5
  // in steps of 0.1f the quotient is about 189.999997, as 0.1f is slightly more than 0.1; the
  // allowance lifts it past 190 and the result is 191. Without it the block at the far bound would
  // be lost.
  return static_cast<std::int64_t>(std::floor((static_cast<double>(max) - min) / step + 1e-4)) + 1;
}

// The fastest an item may leave a mined part: faster ones fly over the rim or out of sight.
constexpr float kMaxItemThrowSpeed = 20;

// Builds a colour set from literals. The results of ParseColor are not looked at, so the literals
// must have the full #rrggbb form; a mistyped one would silently leave that colour at the value
// ShadedColors starts with.
ShadedColors Shaded(const char* base, const char* highlight, const char* shadow) {
  ShadedColors c;
  ParseColor(base, &c.base);
  ParseColor(highlight, &c.highlight);
  ParseColor(shadow, &c.shadow);
  return c;
}

}  // namespace

// Fills in the built-in palettes, each a name followed by four colour sets, with base, highlight
// and shadow in that order. The position in this list matters: Register numbers the settings by
// it, so inserting a palette at the front would make "look.palette0" and existing overrides refer
// to a different one.
PlanetTuning::Look::Look() {
  palettes = {
      {"Cinder", Shaded("#d9905c", "#f2b27a", "#a65d3f"), Shaded("#b8643f", "#d9825a", "#7d3e2c"),
       Shaded("#bf7448", "#d68a5a", "#8a4a31"), Shaded("#8c6d60", "#ad8e80", "#5e463e")},
      {"Azure", Shaded("#74a9cf", "#9bcbe8", "#4c79a0"), Shaded("#4f80b3", "#6f9fcf", "#35587e"),
       Shaded("#6294bd", "#80b0d6", "#43688f"), Shaded("#7d8ba3", "#9eabc0", "#56627a")},
      {"Verdant", Shaded("#8fc46c", "#b0de8c", "#5e9249"), Shaded("#5f9f4f", "#7dbd67", "#3f6f36"),
       Shaded("#79ad5d", "#94c875", "#527d40"), Shaded("#8f917c", "#adae98", "#62644f")},
      {"Frost", Shaded("#dce8f0", "#ffffff", "#a6bacb"), Shaded("#b6cde0", "#d8e9f5", "#87a1b7"),
       Shaded("#c4d5e2", "#e1edf5", "#97aec0"), Shaded("#8e9aa9", "#afbac7", "#646f7e")},
  };
}

// Rows along x times rows along z, both ends included. With x from -2 to 2 and z from 0 to 9 in
// steps of 1 that is 5 * 10 = 50. If either axis is reversed the product is 0, which the reach
// check in Register uses to recognise that there is no grid.
std::int64_t PlanetTuning::Mine::BlocksPerHolder() const {
  return AxisBlocks(minPosX, maxPosX, stepX) * AxisBlocks(minPosZ, maxPosZ, stepZ);
}

// Adds the single values group by group, then the rules between them. The strings are the names by
// which overrides find a value, so renaming one breaks overrides that use it, even when the member
// keeps its name. The numbers after a description are the lowest and highest value allowed.
void PlanetTuning::Register(SceneSettings& s) {
  // Stands in as the upper limit where a value has a floor but no natural ceiling.
  constexpr float kMax = SceneSettings::kFloatMax;

  s.AddFloat("planet.groundRadius", &planet.groundRadius, "radius of the flat ground disc", 5, 200);
  s.AddFloat("planet.hillRingRadius", &planet.hillRingRadius, "distance of the ring of hills from the centre", 5, 300);
  s.AddInt("planet.hillCount", &planet.hillCount, "hills in the ring", 0, 200);
  s.AddInt("planet.craterCount", &planet.craterCount, "craters on the ground", 0, 100);
  s.AddInt("planet.stoneCount", &planet.stoneCount, "loose stones on the ground", 0, 500);
  // Positions carry no range of their own, as what counts is their distance from the centre
  // relative to planet.groundRadius. The checks near the end of this function test that.
  AddVec3(s, "planet.roverStart", &planet.roverStart, "rover start");
  AddVec3(s, "planet.holder0", &planet.holder0, "mine holder 0, straight ahead of the rover");
  AddVec3(s, "planet.holder1", &planet.holder1, "mine holder 1");
  AddVec3(s, "planet.launchPad", &planet.launchPad, "launch pad spot");
  AddVec3(s, "planet.batteryGenerator", &planet.batteryGenerator, "battery generator spot");
  AddVec3(s, "planet.moduleGenerator", &planet.moduleGenerator, "module generator spot");
  AddVec3(s, "planet.resourceShop", &planet.resourceShop, "resource shop spot");
  AddVec3(s, "planet.upgradeShop", &planet.upgradeShop, "upgrade shop spot");
  AddVec3(s, "planet.alienShop", &planet.alienShop, "alien shop spot");
  AddVec3(s, "planet.alienSpawn", &planet.alienSpawn, "where hired aliens appear");

  // The lower limit keeps the block count finite. At the extremes, -100 to 100 in steps of 0.1, an
  // axis has 2001 blocks and a holder about four million, so the total still needs the check on
  // Mine::kMaxBlocks below.
  s.AddFloat("mine.stepX", &mine.stepX, "distance between blocks along x", 0.1f, 100);
  s.AddFloat("mine.stepZ", &mine.stepZ, "distance between blocks along z", 0.1f, 100);
  // The bounds are local to a holder; the reach check adds the holder's position to them.
  s.AddFloat("mine.minPosX", &mine.minPosX, "first local x of the grid", -100, 100);
  s.AddFloat("mine.maxPosX", &mine.maxPosX, "last local x of the grid (inclusive)", -100, 100);
  s.AddFloat("mine.minPosZ", &mine.minPosZ, "first local z of the grid", -100, 100);
  s.AddFloat("mine.maxPosZ", &mine.maxPosZ, "last local z of the grid (inclusive)", -100, 100);
  s.AddInt("mine.coalChance", &mine.coalChance, "percent of coal blocks", 0, 100);
  s.AddInt("mine.ironChance", &mine.ironChance, "percent of iron blocks", 0, 100);
  s.AddInt("mine.chanceToGetResource", &mine.chanceToGetResource, "percent chance that a mined part drops an item", 0, 100);
  AddVec3(s, "mine.resourceSpawnPositionOffset", &mine.resourceSpawnPositionOffset, "where a dropped item appears, from the part");
  s.AddInt("mine.chanceForBonusCrystal", &mine.chanceForBonusCrystal, "percent chance of a bonus crystal per mined part", 0, 100);
  AddVec3(s, "mine.bonusSpawnPositionOffset", &mine.bonusSpawnPositionOffset, "where a crystal appears, from the part");
  AddFloatList(s, "mine.coalDifficulty", &mine.coalDifficulty, "coal mining time per difficulty step");
  AddFloatList(s, "mine.ironDifficulty", &mine.ironDifficulty, "iron mining time per difficulty step");
  AddFloatList(s, "mine.stoneDifficulty", &mine.stoneDifficulty, "stone mining time per difficulty step");
  s.AddFloat("mine.miningSpeed", &mine.miningSpeed, "rover's mining progress per second", 0, 100);
  s.AddFloat("mine.alienMiningSpeed", &mine.alienMiningSpeed, "alien's mining progress per second", 0, 100);

  // Body and drill are the two vectors registered with a range. It applies to each axis
  // separately, so a box cannot be flat or inverted along one of them.
  AddVec3(s, "rover.bodySize", &rover.bodySize, "size of the rover's body box", 0.2f, 3);
  AddVec3(s, "rover.drillSize", &rover.drillSize, "size of the drill's box", 0.05f, 3);
  AddVec3(s, "rover.drillPosition", &rover.drillPosition, "place of the drill on the rover");
  // Masses start above zero here and for aliens and items, since a body's response to a force
  // divides by its mass.
  s.AddFloat("rover.mass", &rover.mass, "mass of the rover", 0.1f, 1000);
  s.AddFloat("rover.linearDamping", &rover.linearDamping, "linear damping of the rover", 0, kMax);
  s.AddFloat("rover.speed", &rover.speed, "driving speed, units per second", 0, 20);
  s.AddFloat("rover.rotationSpeed", &rover.rotationSpeed, "turning speed, radians per second", 0, 50);
  AddPile(s, "rover.coalPile", &rover.coalPile, "rover's coal");
  AddPile(s, "rover.ironPile", &rover.ironPile, "rover's iron");
  AddPile(s, "rover.batteryPile", &rover.batteryPile, "rover's battery");
  AddPile(s, "rover.modulePile", &rover.modulePile, "rover's module");

  s.AddFloat("joystick.minTouchDistance", &joystick.minTouchDistance, "drag in pixels before the rover moves", 0, kMax);
  s.AddFloat("joystick.baseSize", &joystick.baseSize, "joystick base width in pixels", 1, kMax);
  s.AddFloat("joystick.knobSize", &joystick.knobSize, "joystick knob width in pixels", 1, kMax);

  s.AddFloat("alien.speed", &alien.speed, "alien's walking speed", 0, 20);
  s.AddFloat("alien.rotationSpeed", &alien.rotationSpeed, "alien's turning speed, radians per second", 0, 50);
  s.AddFloat("alien.capsuleRadius", &alien.capsuleRadius, "alien's capsule radius", 0.05f, 2);
  s.AddFloat("alien.mass", &alien.mass, "alien's mass", 0.1f, 1000);
  s.AddFloat("alien.damping", &alien.damping, "alien's linear damping", 0, kMax);
  s.AddFloat("alien.miningDistance", &alien.miningDistance, "distance at which an alien mines a part", 0, kMax);

  // This floor also matters to the throw check below, which divides by the mass.
  s.AddFloat("items.mass", &items.mass, "mass of a ground item", 0.1f, 100);
  s.AddFloat("items.boxSize", &items.boxSize, "collider size of a ground item", 0.05f, 2);
  s.AddFloat("items.damping", &items.damping, "linear damping of a ground item", 0, kMax);
  // The ranges of the two forces are wide on purpose of neither being the real limit: 100 with an
  // upward part of 100 and a mass of 0.1 would give a speed of about 100,000. The throw check
  // judges the three values together.
  s.AddFloat("items.startThrowForce", &items.startThrowForce, "throw away from the rover", 0, 100);
  s.AddFloat("items.upwardsForce", &items.upwardsForce, "upward part of the throw", 0, 100);
  s.AddFloat("items.startTorque", &items.startTorque, "spin of a thrown item", 0, 10);
  s.AddFloat("items.attractionForce", &items.attractionForce, "pull towards the rover", 0, 50);
  s.AddFloat("items.attractionTime", &items.attractionTime, "seconds before the pull starts", 0, kMax);
  s.AddFloat("items.triggerDelay", &items.triggerDelay, "seconds before an item can be picked up", 0, kMax);
  s.AddFloat("items.pickupRadius", &items.pickupRadius, "radius of the pick-up sphere", 0.05f, 5);
  s.AddFloat("items.transitionSpeed", &items.transitionSpeed, "speed of an item gliding to its slot", 0, 100);
  s.AddFloat("items.transitionTime", &items.transitionTime, "seconds of an item's flight between piles", 0, kMax);
  s.AddFloat("items.transferItemCooldown", &items.transferItemCooldown, "seconds between items moving between piles", 0, kMax);
  // Zero is a special value that switches the removal off, not an instant removal.
  s.AddFloat("items.unclaimedLifetime", &items.unclaimedLifetime,
             "seconds after which a ground item nobody picked up sinks and goes; 0: never", 0, kMax);

  AddPile(s, "buildings.batteryGeneratorCoal", &buildings.batteryGeneratorCoal, "battery generator's coal");
  AddPile(s, "buildings.batteryGeneratorBattery", &buildings.batteryGeneratorBattery, "battery generator's battery");
  AddPile(s, "buildings.moduleGeneratorBattery", &buildings.moduleGeneratorBattery, "module generator's battery");
  AddPile(s, "buildings.moduleGeneratorIron", &buildings.moduleGeneratorIron, "module generator's iron");
  AddPile(s, "buildings.moduleGeneratorModule", &buildings.moduleGeneratorModule, "module generator's module");
  AddVec3(s, "buildings.dropZoneSize", &buildings.dropZoneSize, "smallest trigger volume in front of a generator's pile (it widens to the pile)");
  s.AddFloat("buildings.spotSize", &buildings.spotSize, "width of a building spot and its trigger", 0.5f, 20);
  s.AddFloat("buildings.launchPadSize", &buildings.launchPadSize, "width of the launch pad and its spot", 0.5f, 20);
  s.AddFloat("buildings.riseTime", &buildings.riseTime, "seconds of a new building's rise", 0, kMax);
  // Costs have a floor and no ceiling. Zero is allowed and makes a building free.
  s.AddInt("buildings.launchPadCost", &buildings.launchPadCost, "iron to build the launch pad", 0);
  s.AddInt("buildings.batteryGeneratorCost", &buildings.batteryGeneratorCost, "coal to build the battery generator", 0);
  s.AddInt("buildings.moduleGeneratorCost", &buildings.moduleGeneratorCost, "coal to build the module generator", 0);
  s.AddInt("buildings.resourceShopCost", &buildings.resourceShopCost, "coal to build the resource shop", 0);
  s.AddInt("buildings.upgradeShopCost", &buildings.upgradeShopCost, "iron to build the upgrade shop", 0);
  s.AddInt("buildings.alienShopCost", &buildings.alienShopCost, "batteries to build the alien shop", 0);
  s.AddFloat("buildings.batteryGenerateCooldown", &buildings.batteryGenerateCooldown, "seconds per battery", 0, kMax);
  // The inputs start at 1, unlike the building costs, so that making a battery or module always
  // uses something up.
  s.AddInt("buildings.batteryCoalInput", &buildings.batteryCoalInput, "coal per battery", 1);
  s.AddFloat("buildings.moduleGenerateCooldown", &buildings.moduleGenerateCooldown, "seconds per module", 0, kMax);
  s.AddInt("buildings.moduleBatteryInput", &buildings.moduleBatteryInput, "batteries per module", 1);
  s.AddInt("buildings.moduleIronInput", &buildings.moduleIronInput, "iron per module", 1);
  s.AddFloat("buildings.panelNormalScale", &buildings.panelNormalScale, "generator panel scale at rest", 0, kMax);
  s.AddFloat("buildings.panelIncreasedScale", &buildings.panelIncreasedScale, "generator panel scale on a change", 0, kMax);
  s.AddFloat("buildings.panelBackToNormalScaleCooldown", &buildings.panelBackToNormalScaleCooldown, "seconds before the panel shrinks back", 0, kMax);
  // An offer has to contain at least one item, while its price may be zero.
  s.AddInt("buildings.shopCoalAmount", &buildings.shopCoalAmount, "coal sold per offer", 1);
  s.AddInt("buildings.shopCoalPrice", &buildings.shopCoalPrice, "money for the coal offer", 0);
  s.AddInt("buildings.shopIronAmount", &buildings.shopIronAmount, "iron sold per offer", 1);
  s.AddInt("buildings.shopIronPrice", &buildings.shopIronPrice, "money for the iron offer", 0);
  s.AddInt("buildings.shopBatteryAmount", &buildings.shopBatteryAmount, "batteries sold per offer", 1);
  s.AddInt("buildings.shopBatteryPrice", &buildings.shopBatteryPrice, "money for the battery offer", 0);
  AddUpgrade(s, "buildings.movement", &buildings.movement, "movement");
  AddUpgrade(s, "buildings.drill", &buildings.drill, "drill");
  s.AddFloat("buildings.popScale", &buildings.popScale, "swell of a bought upgrade's button", 0, kMax);
  s.AddFloat("buildings.popTime", &buildings.popTime, "seconds of the swell", 0, kMax);
  AddUpgrade(s, "buildings.miner", &buildings.miner, "alien miner");
  AddFloatList(s, "buildings.alienSizes", &buildings.alienSizes, "alien size per miner level");

  s.AddInt("rocket.modulesRequired", &rocket.modulesRequired, "modules that complete the rocket", 1, 100);
  s.AddFloat("rocket.resourceScale", &rocket.resourceScale, "scale of a module in the rocket", 0, kMax);
  // These heights are given before scaling, so the size seen in the scene also depends on
  // rocket.resourceScale. That the lowest does not exceed the highest is left to an order rule at
  // the end.
  s.AddFloat("rocket.moduleMinHeight", &rocket.moduleMinHeight, "lowest module, before rocket.resourceScale", 0.1f, 20);
  s.AddFloat("rocket.moduleMaxHeight", &rocket.moduleMaxHeight, "highest module, before rocket.resourceScale", 0.1f, 20);
  s.AddFloat("rocket.capsuleHeight", &rocket.capsuleHeight, "height of the capsule, before rocket.resourceScale", 0.1f, 20);
  s.AddFloat("rocket.padTransferCooldown", &rocket.padTransferCooldown, "seconds between modules loaded on the pad", 0, kMax);
  s.AddFloat("rocket.counterNormalScale", &rocket.counterNormalScale, "pad counter scale at rest", 0, kMax);
  s.AddFloat("rocket.counterIncreasedScale", &rocket.counterIncreasedScale, "pad counter scale on a change", 0, kMax);
  s.AddFloat("rocket.counterBackToNormalScaleCooldown", &rocket.counterBackToNormalScaleCooldown, "seconds before the counter shrinks back", 0, kMax);
  s.AddFloat("rocket.acceleration", &rocket.acceleration, "climb acceleration", 0, 100);
  s.AddFloat("rocket.maxSpeed", &rocket.maxSpeed, "top climb speed", 0, 100);
  s.AddFloat("rocket.maxPosY", &rocket.maxPosY, "height of space", 1, 1000);
  AddVec3(s, "rocket.rotationDir", &rocket.rotationDir, "axis of the rocket's turn in flight");
  // The sign gives the direction of the turn about rocket.rotationDir. The limit of 720 degrees is
  // two full turns per second.
  s.AddFloat("rocket.rotationSpeed", &rocket.rotationSpeed, "rocket's turn in flight, degrees per second", -720, 720);
  AddVec3(s, "rocket.moduleDroppedForce", &rocket.moduleDroppedForce, "push on a dropped stage");
  AddVec3(s, "rocket.moduleDroppedTorque", &rocket.moduleDroppedTorque, "spin of a dropped stage");
  AddVec3(s, "rocket.failureTorque", &rocket.failureTorque, "spin of the rocket when a flight fails");
  // Total time, threshold time and timer speed each come as a pair of limits. The pairs are
  // registered as independent values so that they can be overridden in any order, and the order
  // rules at the end compare them.
  s.AddFloat("rocket.minTotalTime", &rocket.minTotalTime, "shortest tap bar, seconds", 0.01f, kMax);
  s.AddFloat("rocket.maxTotalTime", &rocket.maxTotalTime, "longest tap bar, seconds", 0.01f, kMax);
  s.AddFloat("rocket.minThresholdTime", &rocket.minThresholdTime, "narrowest tap window, seconds", 0, kMax);
  s.AddFloat("rocket.maxThresholdTime", &rocket.maxThresholdTime, "widest tap window, seconds", 0, kMax);
  s.AddFloat("rocket.minTimerSpeed", &rocket.minTimerSpeed, "slowest tap bar speed", 0.01f, kMax);
  s.AddFloat("rocket.maxTimerSpeed", &rocket.maxTimerSpeed, "fastest tap bar speed", 0.01f, kMax);
  s.AddFloat("rocket.firstRoundTimerSpeed", &rocket.firstRoundTimerSpeed, "tap bar speed of the first round", 0.01f, kMax);
  s.AddFloat("rocket.waitTimeBetweenDrops", &rocket.waitTimeBetweenDrops, "seconds between stage drops", 0, kMax);
  s.AddFloat("rocket.uiAnimationTime", &rocket.uiAnimationTime, "seconds of the tap bar's animations", 0, kMax);

  // Rigs are numbered by position, giving names such as "camera.rig0.offset". The settings point
  // at the elements, so the collection must not be resized or reordered afterwards.
  for (std::size_t i = 0; i < camera.rigs.size(); ++i) {
    const std::string prefix = "camera.rig" + std::to_string(i);
    AddVec3(s, prefix + ".offset", &camera.rigs[i].offset, "offset of camera rig " + std::to_string(i) + " from its target");
    // The range stays clear of 0 and 180 degrees, where a perspective projection has no usable
    // result.
    s.AddFloat(prefix + ".fieldOfView", &camera.rigs[i].fieldOfView, "vertical field of view of rig " + std::to_string(i) + ", degrees", 1, 170);
  }
  s.AddFloat("camera.damping", &camera.damping, "seconds for the play camera to catch up", 0, kMax);
  s.AddFloat("camera.blendTime", &camera.blendTime, "seconds of a blend between rigs", 0, kMax);
  s.AddFloat("camera.shakeAmplitude", &camera.shakeAmplitude, "strength of a camera shake", 0, 5);
  s.AddFloat("camera.shakeDuration", &camera.shakeDuration, "seconds of a camera shake", 0, kMax);
  // The two lists are set separately but belong together entry by entry: the second time says
  // where the second colour sits between ground and space.
  AddColorList(s, "camera.spaceGradient", &camera.spaceGradient, "sky colours from the ground to space");
  AddFloatList(s, "camera.spaceGradientTimes", &camera.spaceGradientTimes, "place of each sky colour, 0 ground to 1 space");

  s.AddInt("tutorial.stage", &tutorial.stage, "tutorial stage of a player with nothing saved (0 new player .. 7 tutorial done)", 0, 7);
  s.AddFloat("tutorial.popUpTime", &tutorial.popUpTime, "seconds of a tutorial panel's pop-up", 0, kMax);
  AddVec3(s, "tutorial.showcaseTarget", &tutorial.showcaseTarget, "point the camera shows during the tutorial");

  s.AddBool("creative.setup", &creative.setup, "with --dev: put the scene into the presentation set-up when it starts");
  s.AddBool("creative.skipTutorial", &creative.skipTutorial, "presentation: the tutorial off, its panels and arrow hidden");
  s.AddBool("creative.showJoystick", &creative.showJoystick, "presentation: the joystick drawn");
  // A separate value from mine.chanceToGetResource, despite the shared last part of the name; an
  // override of one does not touch the other.
  s.AddInt("creative.chanceToGetResource", &creative.chanceToGetResource, "presentation: percent chance of every block to release its resource", 0, 100);
  s.AddBool("creative.zoomInOnPlayer", &creative.zoomInOnPlayer, "presentation: the play camera zoomed in on the rover");
  s.AddFloat("creative.defaultFOV", &creative.defaultFOV, "presentation: field of view when not zoomed, degrees", 1, 170);
  s.AddFloat("creative.zoomedFOV", &creative.zoomedFOV, "presentation: field of view when zoomed, degrees", 1, 170);
  s.AddBool("creative.onlyBuildingSpots", &creative.onlyBuildingSpots, "presentation: only the building spots shown");
  s.AddBool("creative.onlyGenerators", &creative.onlyGenerators, "presentation: only the shop spots and main buildings shown");
  s.AddBool("creative.hideUI", &creative.hideUI, "presentation: the level name and the resource counters hidden");
  // The ceiling of one billion fits in a 32-bit int, whose maximum is a little over 2.1 billion.
  s.AddInt("creative.amount", &creative.amount, "presentation: the money set", 0, 1000000000);

  AddStringList(s, "look.levelNames", &look.levelNames, "names of the planets by level");
  for (std::size_t i = 0; i < look.palettes.size(); ++i) {
    // This must be a reference. With a copy, the settings would hold pointers to a local that is
    // gone after this round of the loop.
    PlanetPalette& p = look.palettes[i];
    const std::string prefix = "look.palette" + std::to_string(i);
    s.AddString(prefix + ".planetName", &p.planetName, "name of palette " + std::to_string(i));
    // The table itself lasts for one round, but the pointers in it lead into the palette, and
    // those are what the settings keep. It turns four parts with three shades each into twelve
    // colour settings, named like "look.palette2.hills.shadow".
    const std::pair<const char*, ShadedColors*> parts[] = {{"ground", &p.ground}, {"hills", &p.hills}, {"crater", &p.crater}, {"stone", &p.stone}};
    for (const auto& [part, colors] : parts) {
      AddColor(s, prefix + "." + part + ".base", &colors->base, std::string(part) + " colour");
      AddColor(s, prefix + "." + part + ".highlight", &colors->highlight, std::string(part) + " colour facing the light");
      AddColor(s, prefix + "." + part + ".shadow", &colors->shadow, std::string(part) + " colour turned away from the light");
    }
  }
  s.AddBool("look.testInPlayMode", &look.testInPlayMode, "use look.testIndex instead of the level for the palette");
  // The upper limit is the last valid index, 3 with four palettes. The size is turned into an int
  // before 1 is taken off, which keeps the subtraction out of unsigned arithmetic.
  s.AddInt("look.testIndex", &look.testIndex, "palette shown when look.testInPlayMode is on", 0, static_cast<int>(look.palettes.size()) - 1);
  AddColor(s, "look.skyColor", &look.skyColor, "sky colour of the background (lighter halfway up)");
  s.AddBool("look.enableFog", &look.enableFog, "distance fog on");
  AddColor(s, "look.fogColor", &look.fogColor, "fog colour");
  s.AddFloat("look.fogStart", &look.fogStart, "distance where the fog begins", 0, kMax);
  s.AddFloat("look.fogEnd", &look.fogEnd, "distance where the fog is complete", 0, kMax);
  s.AddBool("look.randomizeBG", &look.randomizeBG, "pick the background at random");
  s.AddInt("look.starCount", &look.starCount, "stars on the dome", 0, 5000);
  s.AddFloat("look.starDomeRadius", &look.starDomeRadius, "radius of the star dome", 1, kMax);
  // Registered without a range, so the components may be negative and the vector does not have to
  // have length 1.
  AddVec3(s, "look.lightDirection", &look.lightDirection, "direction the sunlight travels");

  s.AddInt("pools.perType", &pools.perType, "pooled break-apart visuals per block type", 0, 100);
  s.AddFloat("pools.force", &pools.force, "explosion force of a break-apart visual", 0, kMax);
  s.AddFloat("pools.radius", &pools.radius, "explosion radius", 0, kMax);
  s.AddFloat("pools.upwards", &pools.upwards, "upward lift of the explosion", 0, kMax);
  s.AddFloat("pools.torque", &pools.torque, "spin of the pieces", 0, kMax);
  s.AddFloat("pools.shrinkTime", &pools.shrinkTime, "seconds for the pieces to shrink away", 0, kMax);
  s.AddFloat("pools.defaultScale", &pools.defaultScale, "scale of the pieces at rest", 0, kMax);

  // At least one source is required, whereas the pool of visuals above may be set to zero. Volumes
  // below run from 0 for silence to 1.
  s.AddInt("audio.sources", &audio.sources, "sound sources", 1, 64);
  s.AddFloat("audio.collectVolume", &audio.collectVolume, "volume of \"Collect\"", 0, 1);
  s.AddFloat("audio.collectIncrement", &audio.collectIncrement, "pitch rise per collected item", 0, 1);
  s.AddFloat("audio.placeVolume", &audio.placeVolume, "volume of \"Place\"", 0, 1);
  s.AddFloat("audio.miningVolume", &audio.miningVolume, "volume of \"Mining\"", 0, 1);
  s.AddFloat("audio.miningVariation", &audio.miningVariation, "pitch variation of \"Mining\"", 0, 1);
  s.AddFloat("audio.bonusVolume", &audio.bonusVolume, "volume of \"Bonus\"", 0, 1);
  s.AddFloat("audio.constructedVolume", &audio.constructedVolume, "volume of \"Constructed\"", 0, 1);
  s.AddFloat("audio.spawnVolume", &audio.spawnVolume, "volume of \"Spawn\"", 0, 1);
  s.AddFloat("audio.rocketLaunchVolume", &audio.rocketLaunchVolume, "volume of \"Rocket Launch\"", 0, 1);
  s.AddFloat("audio.thrusterVolume", &audio.thrusterVolume, "volume of \"Thruster\"", 0, 1);
  s.AddFloat("audio.moduleDroppedVolume", &audio.moduleDroppedVolume, "volume of \"Module Dropped\"", 0, 1);
  s.AddFloat("audio.failVolume", &audio.failVolume, "volume of \"Fail\"", 0, 1);
  s.AddFloat("audio.winVolume", &audio.winVolume, "volume of \"Win\"", 0, 1);
  // A floor of 1 means a sound can follow every mined part but cannot be asked for after none.
  s.AddInt("audio.blocksMinedForSFX", &audio.blocksMinedForSFX, "parts mined per mining sound", 1);
  s.AddFloat("audio.stopAfter", &audio.stopAfter, "seconds the mining sound lasts after mining stops", 0, kMax);

  // The name has a "save" prefix though the member sits directly in PlanetTuning. The floor of a
  // tenth of a second keeps a gap between two saves.
  s.AddFloat("save.autosaveSeconds", &autosaveSeconds, "seconds of game time between automatic saves", 0.1f, kMax);

  // Rules between values, checked once every override is in.
  AddOrder(s, "mine.minPosX", &mine.minPosX, "mine.maxPosX", &mine.maxPosX);
  // Bounds that are equal pass and give a grid one block deep. A reversed pair is reported here,
  // and the two mine checks below stay silent about it because their block count is then 0.
  AddOrder(s, "mine.minPosZ", &mine.minPosZ, "mine.maxPosZ", &mine.maxPosZ);
  // Shared by the next two checks: the number of entries multiplies the block count, and each
  // entry gets a reach check. A further holder has to be added here to be covered by both.
  const std::pair<const char*, const vec3*> holders[] = {{"planet.holder0", &planet.holder0}, {"planet.holder1", &planet.holder1}};
  s.AddCheck([this, holders] {
    // Counts the axes separately instead of calling BlocksPerHolder so that the message can show
    // the two factors. With 40 by 50 blocks, two holders come to 4000. The arithmetic is in 64
    // bits throughout.
    const std::int64_t x = AxisBlocks(mine.minPosX, mine.maxPosX, mine.stepX), z = AxisBlocks(mine.minPosZ, mine.maxPosZ, mine.stepZ);
    const std::int64_t blocks = x * z * static_cast<std::int64_t>(std::size(holders));
    if (blocks <= Mine::kMaxBlocks) return std::string();
    return "the mine would have " + std::to_string(blocks) + " blocks (" + std::to_string(std::size(holders)) + " holders of " +
           std::to_string(x) + " x " + std::to_string(z) + "), more than the " + std::to_string(Mine::kMaxBlocks) +
           " a game can start with: raise mine.stepX or mine.stepZ, or narrow mine.minPosX..mine.maxPosX or mine.minPosZ..mine.maxPosZ";
  });
  for (const auto& [name, holder] : holders) {
    // The loop's names are structured bindings, which a lambda cannot capture directly before
    // C++20, so both are copied into captures of their own.
    s.AddCheck([this, name = std::string(name), holder = holder] {
      if (mine.BlocksPerHolder() == 0) return std::string();  // no grid: the order rules say why
      float reach = 0;  // the farthest corner of the outer blocks, each a unit wide
      // The point of a rectangle farthest from the centre is one of its corners, so four tests are
      // enough. With a holder at (0, 0, 20), x from -5 to 5 and z from 0 to 10, the far corners
      // are at x 5.5 and z 30.5, a reach of about 31.0. The bounds are used even if the last block
      // falls short of them, which errs towards a larger reach.
      for (float x : {mine.minPosX - 0.5f, mine.maxPosX + 0.5f})
        for (float z : {mine.minPosZ - 0.5f, mine.maxPosZ + 0.5f}) reach = std::max(reach, std::hypot(holder->x + x, holder->z + z));
      if (reach <= planet.groundRadius) return std::string();
      return "the mine at " + name + " (" + FormatFloats(&holder->x, 3) + ") reaches " + OneDecimal(reach) +
             " from the centre, beyond the ground's edge (planet.groundRadius " + SceneSettings::FormatFloat(planet.groundRadius) +
             "): move it or narrow mine.minPosX..mine.maxPosX and mine.minPosZ..mine.maxPosZ";
    });
  }
  // The single spots held to the ground's edge. The holders are absent because the check above
  // already covers them with the full width of their grid.
  const std::pair<const char*, const vec3*> places[] = {
      {"planet.roverStart", &planet.roverStart},     {"planet.launchPad", &planet.launchPad},     {"planet.batteryGenerator", &planet.batteryGenerator},
      {"planet.moduleGenerator", &planet.moduleGenerator}, {"planet.resourceShop", &planet.resourceShop}, {"planet.upgradeShop", &planet.upgradeShop},
      {"planet.alienShop", &planet.alienShop},       {"planet.alienSpawn", &planet.alienSpawn}};
  for (const auto& [name, place] : places) AddOnGround(s, name, place, &planet.groundRadius);
  s.AddCheck([this] {
    // The throw has a sideways part of 1 and an upward part of upwardsForce, both scaled by
    // startThrowForce, hence the hypot; dividing by the mass turns the push into a speed. A force
    // of 4, an upward part of 0.75 and a mass of 0.5 give 4 * 1.25 / 0.5 = 10, which is within the
    // limit of 20.
    const float speed = items.startThrowForce * std::hypot(1.0f, items.upwardsForce) / items.mass;
    if (speed <= kMaxItemThrowSpeed) return std::string();
    return "items.startThrowForce (" + SceneSettings::FormatFloat(items.startThrowForce) + "), items.upwardsForce (" +
           SceneSettings::FormatFloat(items.upwardsForce) + ") and items.mass (" + SceneSettings::FormatFloat(items.mass) +
           ") throw a mined item at " + OneDecimal(speed) + " units per second, more than the " + SceneSettings::FormatFloat(kMaxItemThrowSpeed) +
           " that keeps it on the planet";
  });
  // The remaining pairs need nothing beyond their order. A new pair of limits registered above
  // should get a line here as well, because the range given with a value knows nothing of its
  // partner.
  AddOrder(s, "look.fogStart", &look.fogStart, "look.fogEnd", &look.fogEnd);
  AddOrder(s, "rocket.moduleMinHeight", &rocket.moduleMinHeight, "rocket.moduleMaxHeight", &rocket.moduleMaxHeight);
  AddOrder(s, "rocket.minTotalTime", &rocket.minTotalTime, "rocket.maxTotalTime", &rocket.maxTotalTime);
  AddOrder(s, "rocket.minThresholdTime", &rocket.minThresholdTime, "rocket.maxThresholdTime", &rocket.maxThresholdTime);
  AddOrder(s, "rocket.minTimerSpeed", &rocket.minTimerSpeed, "rocket.maxTimerSpeed", &rocket.maxTimerSpeed);
}

}  // namespace game
