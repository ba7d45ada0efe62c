#pragma once
// A text label. Its string may colour parts with rich-text tags: <color=NAME>...</color> with
// NAME one of red, green, blue, white, black, yellow, cyan, magenta, orange, grey (gray), or
// #RRGGBB / #RRGGBBAA. Tags nest (a closing tag returns to the colour outside it). A tag that
// does not parse, and a closing tag with nothing open, are shown as they stand; a tag left open
// runs to the end of the string.
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphic.h"

namespace eng {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextRun {
  std::string text;
  vec4 color{1};
  bool operator==(const TextRun&) const = default;
};

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 32;  // canvas units
  TextAlign alignment = TextAlign::MiddleCenter;

  // The string split at its tags, each run with its colour; the tags themselves are never
  // shown. Untagged text has the label's color; a tagged run has its tag's colour with its
  // alpha times the label's alpha, so fading the label fades all of it. Adjacent runs of one
  // colour are merged and empty runs dropped.
  std::vector<TextRun> Runs() const { return ParseRichText(text, color); }
  // The characters shown, without tags.
  std::string shownText() const;

  static std::vector<TextRun> ParseRichText(std::string_view text, vec4 baseColor);
  // A colour name or #RRGGBB[AA] as the tags take it; false for anything else.
  static bool ParseColor(std::string_view value, vec4* color);
};

}  // namespace eng
