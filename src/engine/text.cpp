/*
 * Turns a tagged string into coloured runs in one pass over its characters. ParseRichText gathers
 * plain characters in a buffer and keeps a stack of colours whose top applies to them; a valid tag
 * first flushes the buffer as a run, then changes the stack. ParseColor decides whether an opening
 * tag is valid, and shownText joins the runs back together without their tags.
 */
#include "engine/text.h"

#include <array>
#include <cctype>
#include <utility>

namespace eng {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Needs at <= s.size(), since the unsigned subtraction would wrap otherwise.
bool StartsWithIgnoreCase(std::string_view s, std::size_t at, std::string_view prefix) {
  return s.size() - at >= prefix.size() && EqualsIgnoreCase(s.substr(at, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

vec4 Rgb(int r, int g, int b) { return vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1); }

}  // namespace

bool Text::ParseColor(std::string_view value, vec4* color) {
  static const std::array<std::pair<std::string_view, vec4>, 11> kNames = {{
      {"red", Rgb(255, 0, 0)},
      {"green", Rgb(0, 128, 0)},
      {"blue", Rgb(0, 0, 255)},
      {"white", Rgb(255, 255, 255)},
      {"black", Rgb(0, 0, 0)},
      {"yellow", Rgb(255, 255, 0)},
      {"cyan", Rgb(0, 255, 255)},
      {"magenta", Rgb(255, 0, 255)},
      {"orange", Rgb(255, 165, 0)},
      {"grey", Rgb(128, 128, 128)},
      {"gray", Rgb(128, 128, 128)},
  }};
  for (const auto& [name, c] : kNames) {
    if (EqualsIgnoreCase(value, name)) {
      *color = c;
      return true;
    }
  }
  // Only the long forms pass: seven characters with the hash, or nine with alpha. *color is left
  // untouched on failure.
  if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return false;
  float channels[4] = {0, 0, 0, 1};
  // "#FF8000" fills three channels with 1, 128/255 and 0, and alpha keeps its preset 1.
  for (std::size_t i = 1, k = 0; i < value.size(); i += 2, ++k) {
    const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  *color = vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::vector<TextRun> Text::ParseRichText(std::string_view s, vec4 baseColor) {
  std::vector<TextRun> runs;
  std::vector<vec4> stack{baseColor};
  std::string current;
  // Must run before the stack changes, because the buffered text takes the colour on top. Text of
  // the same colour as the last run is appended to it, so "a<color=red></color>b" gives one run
  // "ab".
  auto flush = [&] {
    if (current.empty()) return;
    if (!runs.empty() && runs.back().color == stack.back())
      runs.back().text += current;
    else
      runs.push_back({std::move(current), stack.back()});
    // A moved-from string has no specified content, so it is emptied explicitly.
    current.clear();
  };
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      if (StartsWithIgnoreCase(s, i, kOpen)) {
        const std::size_t valueAt = i + kOpen.size();
        const std::size_t end = s.find('>', valueAt);
        vec4 c;
        if (end != std::string_view::npos && ParseColor(s.substr(valueAt, end - valueAt), &c)) {
          flush();
          // Alpha is scaled by the label's alpha, not by that of the enclosing tag: #FF000080 in a
          // label at 0.5 gives about 0.25, however deeply it is nested.
          stack.push_back(vec4(vec3(c), c.a * baseColor.a));
          i = end + 1;
          continue;
        }
      } else if (StartsWithIgnoreCase(s, i, kClose) && stack.size() > 1) {
        // The stack.size() > 1 test above keeps the base colour in place, so stack.back() is valid
        // throughout.
        flush();
        stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    // A tag that was not accepted also lands here: its '<' is kept as text and the scan goes on
    // with the next character.
    current += s[i++];
  }
  flush();
  return runs;
}

std::string Text::shownText() const {
  std::string out;
  for (const auto& r : Runs()) out += r.text;
  return out;
}

}  // namespace eng
