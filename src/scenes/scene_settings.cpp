/*
 * Keeps a list of named settings, each a pair of closures that read and write a value owned
 * elsewhere through a raw pointer. Apply splits an assignment, finds the setting by name and
 * passes the text to its setter, which parses it, tests it and stores it. Rules between values run
 * only in Check, so the order is: register, apply every assignment, check, then read the values.
 * The pointed-to values must outlive the list.
 */
#include "scenes/scene_settings.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "engine/number_text.h"

namespace game {

namespace {
// Appends step by step because a string_view does not join to a std::string with the plus
// operator.
std::string Quote(std::string_view s) {
  std::string quoted(1, '\'');
  quoted += s;
  quoted += '\'';
  return quoted;
}
}  // namespace

const char* SettingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Int: return "int";
    case SettingType::Float: return "float";
    case SettingType::Bool: return "bool";
    case SettingType::String: return "string";
  }
  // Reached only by a value outside the enum. Without a default label, compilers can warn when a
  // new type lacks its case.
  return "?";
}

std::string SceneSettings::FormatFloat(float v) {
  char buf[32];
  auto [end, ec] = eng::ToChars(buf, buf + sizeof buf, v);
  // The text is taken up to end, as no terminating zero is relied on.
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

bool SceneSettings::ParseInt(std::string_view text, int* out) {
  // std::from_chars takes a minus sign but no plus, so one leading plus is dropped: "+5" gives 5,
  // while a lone "+" becomes empty and is refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up: "12x" stops at the x and fails, and a number too large for int
  // sets ec. *out is written only after this test.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  *out = v;
  return true;
}

bool SceneSettings::ParseFloat(std::string_view text, float* out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float v = 0;
  auto [end, ec] = eng::FromChars(text.data(), text.data() + text.size(), v);
  // NaN has to be refused here, because it compares false with both bounds and would pass the
  // range test in AddFloat.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Matches exact lower-case words, so "True" is refused; *out is untouched on failure.
bool SceneSettings::ParseBool(std::string_view text, bool* out) {
  if (text == "true" || text == "1" || text == "on" || text == "yes") {
    *out = true;
    return true;
  }
  if (text == "false" || text == "0" || text == "off" || text == "no") {
    *out = false;
    return true;
  }
  return false;
}

void SceneSettings::Add(SceneSetting setting) {
  assert(!Find(setting.name) && "a scene setting was registered twice");
  settings_.push_back(std::move(setting));
}

void SceneSettings::AddInt(std::string name, int* value, std::string description, int min, int max) {
  std::string range;
  // The default bounds stand for no limit. Limits 1 and 20 give "1 to 20"; a minimum of 0 alone
  // gives "0 or more".
  if (min != -kIntMax || max != kIntMax)
    range = max == kIntMax ? std::to_string(min) + " or more" : std::to_string(min) + " to " + std::to_string(max);
  if (!range.empty()) description += " [" + range + "]";
  // The getter reads through the pointer at each call, so a listing shows the current value,
  // overrides included.
  Add({std::move(name), SettingType::Int, std::move(description), [value] { return std::to_string(*value); },
       [value, min, max, range](std::string_view text, std::string* error) {
         int v = 0;
         if (!ParseInt(text, &v)) {
           *error = "expected a whole number, got " + Quote(text);
           return false;
         }
         if (v < min || v > max) {
           *error = Quote(text) + " is out of range (" + range + ")";
           return false;
         }
         *value = v;
         return true;
       }});
}

void SceneSettings::AddFloat(std::string name, float* value, std::string description, float min, float max) {
  std::string range;
  if (min != -kFloatMax || max != kFloatMax)
    range = max == kFloatMax ? FormatFloat(min) + " or more" : FormatFloat(min) + " to " + FormatFloat(max);
  if (!range.empty()) description += " [" + range + "]";
  Add({std::move(name), SettingType::Float, std::move(description), [value] { return FormatFloat(*value); },
       [value, min, max, range](std::string_view text, std::string* error) {
         float v = 0;
         if (!ParseFloat(text, &v)) {
           *error = "expected a number, got " + Quote(text);
           return false;
         }
         if (v < min || v > max) {
           *error = Quote(text) + " is out of range (" + range + ")";
           return false;
         }
         *value = v;
         return true;
       }});
}

void SceneSettings::AddBool(std::string name, bool* value, std::string description) {
  Add({std::move(name), SettingType::Bool, std::move(description), [value] { return std::string(*value ? "true" : "false"); },
       [value](std::string_view text, std::string* error) {
         // ParseBool may write straight to the setting, since it stores nothing when it fails.
         if (!ParseBool(text, value)) {
           *error = "expected true or false, got " + Quote(text);
           return false;
         }
         return true;
       }});
}

void SceneSettings::AddString(std::string name, std::string* value, std::string description) {
  // Any text is accepted, the empty one too, so this setter never fails.
  Add({std::move(name), SettingType::String, std::move(description), [value] { return *value; },
       [value](std::string_view text, std::string*) {
         *value = std::string(text);
         return true;
       }});
}

// Exact match by linear search. The pointer is good only until the next Add, which may move the
// vector's elements.
const SceneSetting* SceneSettings::Find(std::string_view name) const {
  for (const auto& s : settings_)
    if (s.name == name) return &s;
  return nullptr;
}

bool SceneSettings::Apply(std::string_view assignment, std::string* error) {
  // Splits at the first equals sign, so a value may contain more of them: "a=b=c" sets a to "b=c".
  // Nothing is trimmed, and "a=" passes an empty value on to the setter.
  const auto eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    *error = "expected NAME=VALUE, got " + Quote(assignment);
    return false;
  }
  const std::string_view name = assignment.substr(0, eq);
  const std::string_view value = assignment.substr(eq + 1);
  const SceneSetting* s = Find(name);
  if (!s) {
    *error = "unknown setting " + Quote(name) + " (--list-settings prints them all)";
    return false;
  }
  // The setter's reason is collected apart so the name and type can go before it: track.levels=0
  // gives "bad value for track.levels (int): '0' is out of range (1 to 20)".
  std::string why;
  if (!s->set(value, &why)) {
    *error = "bad value for " + s->name + " (" + SettingTypeName(s->type) + "): " + why;
    return false;
  }
  return true;
}

void SceneSettings::AddCheck(std::function<std::string()> rule) { rules_.push_back(std::move(rule)); }

std::vector<std::string> SceneSettings::Check() const {
  std::vector<std::string> problems;
  // Runs on after a broken rule, so one call reports all the problems; an empty result means the
  // values fit.
  for (const auto& rule : rules_)
    if (std::string problem = rule(); !problem.empty()) problems.push_back(std::move(problem));
  return problems;
}

std::string SceneSettings::List() const {
  std::size_t width = 0;
  // The 3 is the length of " = ". "shop.skinPrice = 20" takes 14 + 3 + 2 = 19 characters, so
  // "track.levels = 3", at 16, gets at least 3 spaces of padding and the type column lines up.
  for (const auto& s : settings_) width = std::max(width, s.name.size() + 3 + s.get().size());
  std::string out;
  for (const auto& s : settings_) {
    std::string line = s.name + " = " + s.get();
    line.resize(std::max(line.size(), width), ' ');
    out += line + "  (" + SettingTypeName(s.type) + ") " + s.description + "\n";
  }
  return out;
}

}  // namespace game
