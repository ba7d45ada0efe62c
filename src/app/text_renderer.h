#pragma once
// Text with a TrueType font (stb_truetype): glyphs are rasterised on first use at the pixel
// size asked for and kept in one coverage atlas, so text stays sharp at every size. Layout
// wraps at word breaks to the rectangle's width and aligns as the label says.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/text.h"

namespace app {

struct GlyphQuad {
  eng::vec2 min, max;      // pixels, y up
  eng::vec2 uvMin, uvMax;  // atlas, uvMin at the glyph's top left
  eng::vec4 color;
  // The glyph's outline when one was asked for: its coverage, the glyph grown by the outline's
  // width, in the atlas as one more bitmap, so that it is drawn in one quad.
  eng::vec2 outlineMin{0}, outlineMax{0}, outlineUvMin{0}, outlineUvMax{0};
};

class TextRenderer {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr int kMinPixels = 6, kMaxPixels = 160;

  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool Load(const std::string& fontPath, std::string* error);
  // Lays out runs inside [rectMin, rectMax] (pixels) at `pixelSize`, appending glyph quads,
  // with their outlines `outline` pixels wide when that is above 0.
  void Layout(const std::vector<eng::TextRun>& runs, float pixelSize, eng::TextAlign align, eng::vec2 rectMin,
              eng::vec2 rectMax, std::vector<GlyphQuad>& out, float outline = 0);
  // Width in pixels of one line of text (no wrapping).
  float MeasureLine(std::string_view text, float pixelSize);

  const std::vector<std::uint8_t>& atlas() const { return atlas_; }  // one byte a pixel, top row first
  // True once after glyphs were added since the last call.
  bool TakeDirty();

 private:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas place
    float xoff = 0, yoff = 0;        // bitmap offset from the pen, pixels, y down
    float advance = 0;
  };
  struct Char {
    std::uint32_t codepoint;
    eng::vec4 color;
  };
  const Glyph& GlyphFor(std::uint32_t codepoint, int pixels);
  // The outline of the glyph, `eighths` eighths of a texel wide.
  const Glyph& OutlineFor(std::uint32_t codepoint, int pixels, int eighths);
  // Room in the atlas for a w x h bitmap; starts the atlas over when it is full.
  void Place(int w, int h, int* x, int* y);
  float Kerning(std::uint32_t a, std::uint32_t b, int pixels) const;

  std::vector<std::uint8_t> fontData_;
  struct FontInfo;
  FontInfo* font_ = nullptr;
  std::vector<std::uint8_t> atlas_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_, outlines_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool dirty_ = true;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view s);

}  // namespace app
