/*
 * Turns a store's values into tab-separated lines, in the order of the store's map. Each value is
 * written by its type, and keys and strings are escaped so that tabs and line breaks stay
 * unambiguous separators.
 */
#include "app/saved_rows.h"

#include <charconv>
#include <variant>

#include "engine/number_text.h"
#include "engine/prefs.h"

namespace app {

namespace {

std::string Escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // as unsigned they pass through unchanged, which keeps UTF-8 text whole.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      // Two hex digits, high half first: byte 0x1b gives 1 and 11, written \x1b.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string ValueText(const eng::PrefValue& value, const char** kind) {
  if (const int* i = std::get_if<int>(&value)) {
    *kind = "int";
    return std::to_string(*i);
  }
  if (const float* f = std::get_if<float>(&value)) {
    *kind = "float";
    char buf[32];
    const auto res = eng::ToChars(buf, buf + sizeof buf, *f);
    // The text ends at res.ptr, so no terminating zero is relied on.
    return std::string(buf, res.ptr);
  }
  *kind = "string";
  return Escaped(std::get<std::string>(value));
}

}  // namespace

std::vector<std::string> SavedRowLines(const eng::PrefStore& store) {
  std::vector<std::string> lines;
  // The store's map is ordered by key already.
  for (const auto& [key, value] : store.values()) {
    const char* kind = "";
    const std::string text = ValueText(value, &kind);
    lines.push_back("row\t" + Escaped(key) + "\t" + kind + "\t" + text);
  }
  return lines;
}

}  // namespace app
