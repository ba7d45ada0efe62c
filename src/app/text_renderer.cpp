/*
 * Turns text into textured quads. Load checks a font and keeps it; Layout then decodes the runs,
 * breaks them into lines and gives each visible glyph a quad with atlas coordinates. GlyphFor and
 * OutlineFor are caches that rasterise on a miss, and both get their room from Place, which
 * empties the atlas and both caches when nothing more fits. A Glyph reference is therefore good
 * only until the next call that may place a bitmap. GlyphFor, OutlineFor and Kerning use font_
 * unchecked, so their callers test it first, and TakeDirty tells the owner of the texture when to
 * upload the atlas again.
 */
#include "app/text_renderer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <stb_truetype.h>

namespace app {

// Defined here so that the header needs no stb_truetype. The three metrics are in unscaled font
// units, and Layout multiplies them by the scale for the pixel size.
struct TextRenderer::FontInfo {
  stbtt_fontinfo info;
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr int kPadding = 1;

// Load compares the file's size with this before it reads any of it into memory.
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;
// A glyph box larger than this at the largest size is a damaged font, not a letter.
constexpr int kMaxGlyphPixels = 4 * TextRenderer::kMaxPixels;

// The pixel size sits above the 32 bits of the code point: 'A' (0x41) at 24 pixels gives
// 0x1800000041. OutlineFor adds its width from bit 48 up, which stays clear of the size because
// sizes end at kMaxPixels.
std::uint64_t Key(std::uint32_t cp, int px) { return (static_cast<std::uint64_t>(px) << 32) | cp; }

// An outline is eight copies of the glyph round it, each at half strength, laid over each other:
// nearly opaque where they overlap, soft at its rim.
constexpr int kOutlineCopies = 8;
// Where n full copies overlap, the coverage is 1 - 0.5^n: one copy gives 0.5, all eight give
// 0.996, stored as 254.
constexpr float kOutlineCopyStrength = 0.5f;

// Reads a big-endian number, the byte order of TrueType files: 01 02 gives 258. It does no bounds
// check, so the caller must know that at + bytes lies within d.
std::uint32_t Be(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + i];
  return v;
}

// stb_truetype trusts the tables a file names: only a file whose tables lie inside it, and whose
// glyph index points inside its glyph table, may reach it. Empty when the file is fit to use.
std::string CheckFontTables(const std::vector<std::uint8_t>& d, int offset) {
  const std::size_t size = d.size();
  // stb_truetype gives an offset of -1 for data it does not recognise. The 12 bytes are the header
  // that stands before the table list, 16 bytes an entry.
  if (offset < 0 || static_cast<std::size_t>(offset) + 12 > size) return "not a TrueType font";
  const std::size_t tables = Be(d, offset + 4, 2);
  if (offset + 12 + 16 * tables > size) return "a damaged font (its table list runs past the end of the file)";
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t entry = offset + 12 + 16 * t;
    // Added in 64 bits, because in 32 an offset of 0xFFFFFFF0 and a length of 0x20 would wrap to
    // 0x10 and pass.
    if (static_cast<std::uint64_t>(Be(d, entry + 8, 4)) + Be(d, entry + 12, 4) > size)
      return "a damaged font (a table runs past the end of the file)";
  }
  return {};
}

// Runs after stbtt_InitFont, whose parsed offsets it needs, and after CheckFontTables, which has
// shown that the table list can be read.
std::string CheckGlyphIndex(const std::vector<std::uint8_t>& d, const stbtt_fontinfo& f) {
  if (!f.glyf) return {};  // outlines in CFF, which has no glyph index to check
  // The parsed font holds only where the glyph table starts, so its length is looked up in the
  // table list by that offset. If no entry matches, the end equals the start and any glyph with
  // data is refused.
  const std::size_t glyfEnd = [&] {
    const std::size_t tables = Be(d, f.fontstart + 4, 2);
    for (std::size_t t = 0; t < tables; ++t) {
      const std::size_t entry = f.fontstart + 12 + 16 * t;
      if (Be(d, entry + 8, 4) == static_cast<std::uint32_t>(f.glyf)) return static_cast<std::size_t>(f.glyf) + Be(d, entry + 12, 4);
    }
    return static_cast<std::size_t>(f.glyf);
  }();
  const bool shortIndex = f.indexToLocFormat == 0;
  const std::size_t entryBytes = shortIndex ? 2 : 4;
  // The index has one entry more than there are glyphs; the last one marks where the last glyph
  // ends.
  if (f.numGlyphs < 0 || f.loca + (static_cast<std::size_t>(f.numGlyphs) + 1) * entryBytes > d.size())
    return "a damaged font (its glyph index runs past the end of the file)";
  std::size_t previous = 0;
  for (int g = 0; g <= f.numGlyphs; ++g) {
    const std::size_t at = f.loca + static_cast<std::size_t>(g) * entryBytes;
    // The short format stores half the offset: an entry of 16 means byte 32.
    const std::size_t glyph = shortIndex ? Be(d, at, 2) * 2u : Be(d, at, 4);
    // A glyph's length is the next entry minus its own, so the entries may repeat (an empty glyph)
    // but must not go down.
    if (glyph < previous || f.glyf + glyph > glyfEnd) return "a damaged font (a glyph lies outside its glyph table)";
    previous = glyph;
  }
  return {};
}
}  // namespace

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so three bytes. A stray
    // continuation byte, or one from 0xF8 up, gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC it is 0x0F, leaving 2; the next
    // two bytes add six bits each, giving 0x82 and then 0x20AC.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      ok = ok && (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : kReplacement);
    // After a bad sequence only the lead byte is skipped, so a good character behind it survives:
    // E2 41 42 becomes U+FFFD, 'A', 'B'.
    i += ok ? len : 1;
  }
  return out;
}

TextRenderer::TextRenderer() : atlas_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {}

TextRenderer::~TextRenderer() { delete font_; }

bool TextRenderer::Load(const std::string& fontPath, std::string* error) {
  const std::string install = " (install fonts-dejavu-core or pass --font FILE)";
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(fontPath, ec);
  if (ec) {
    *error = "cannot read the font '" + fontPath + "': " + ec.message() + install;
    return false;
  }
  if (bytes > kMaxFontBytes) {
    *error = "'" + fontPath + "' is not a TrueType font (larger than 64 MiB)";
    return false;
  }
  std::ifstream in(fontPath, std::ios::binary);
  fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Also catches a file that cannot be opened, since a failed stream yields no bytes.
  if (fontData_.empty()) {
    *error = "cannot read the font '" + fontPath + "'" + install;
    return false;
  }
  auto f = std::make_unique<FontInfo>();
  const int offset = stbtt_GetFontOffsetForIndex(fontData_.data(), 0);
  // The order matters: the table list is checked before stb_truetype follows it, and the glyph
  // index only once stbtt_InitFont has found it. The first reason found stops the later steps.
  std::string why = CheckFontTables(fontData_, offset);
  if (why.empty() && !stbtt_InitFont(&f->info, fontData_.data(), offset)) why = "not a TrueType font (tables missing)";
  if (why.empty()) why = CheckGlyphIndex(fontData_, f->info);
  if (why.empty()) {
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
    // The descent is normally negative, so a sound font has its ascent above it; Layout builds the
    // line height from the difference.
    if (f->ascent <= f->descent) why = "a damaged font (its line height is not above 0)";
  }
  if (!why.empty()) {
    *error = "'" + fontPath + "' is " + why;
    return false;
  }
  delete font_;
  font_ = f.release();
  glyphs_.clear();
  // The letters and digits of the interface are drawn once now: a font that draws none of them
  // is no use, and one that fails here fails before the first frame.
  bool drawsLetters = false;
  // GlyphFor stands to the left of || so that it runs for every code point in the range, even
  // after one has drawn something.
  for (std::uint32_t cp = '0'; cp <= 'z'; ++cp) drawsLetters = GlyphFor(cp, 24).w > 0 || drawsLetters;
  if (!drawsLetters) {
    *error = "'" + fontPath + "' draws none of the letters and digits of the interface";
    delete font_;
    font_ = nullptr;
    return false;
  }
  return true;
}

// Returns the cached glyph or rasterises it into the atlas. The font must be loaded.
const TextRenderer::Glyph& TextRenderer::GlyphFor(std::uint32_t cp, int px) {
  auto it = glyphs_.find(Key(cp, px));
  if (it != glyphs_.end()) return it->second;
  const float scale = stbtt_ScaleForPixelHeight(&font_->info, static_cast<float>(px));
  int glyphIndex = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(cp));
  // Index 0 means the font lacks the character, so U+FFFD is tried in its place; if that is
  // missing too, the font's own glyph 0 is drawn. A space is left out, so that a font without one
  // does not show a mark between words.
  if (glyphIndex == 0 && cp != ' ') glyphIndex = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(kReplacement));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&font_->info, glyphIndex, &advance, &bearing);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font_->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
  Glyph g;
  g.w = x1 - x0;
  g.h = y1 - y0;
  // A box out of range is emptied but keeps its advance, so the text around it does not shift. The
  // limit of 640 also means that any glyph fits an atlas that has just been started over.
  if (g.w > kMaxGlyphPixels || g.h > kMaxGlyphPixels || g.w < 0 || g.h < 0) g.w = g.h = 0;
  g.xoff = static_cast<float>(x0);
  g.yoff = static_cast<float>(y0);
  g.advance = static_cast<float>(advance) * scale;
  if (g.w > 0 && g.h > 0) {
    Place(g.w, g.h, &g.x, &g.y);
    // With the atlas width as the stride, the bitmap is written straight into its place.
    stbtt_MakeGlyphBitmap(&font_->info, &atlas_[static_cast<std::size_t>(g.y) * kAtlasSize + g.x], g.w, g.h, kAtlasSize, scale, scale,
                          glyphIndex);
  }
  // Stored only after Place, which may have cleared glyphs_; an entry made earlier would be lost.
  return glyphs_.emplace(Key(cp, px), g).first->second;
}

// Packs bitmaps left to right on shelves, each new shelf starting below the tallest bitmap of the
// last. With shelfX_ at 1000, a width of 30 needs 1031 of 1024 pixels, so it goes to x = 1 on a
// new shelf. The bitmap must fit an empty atlas, as there is no second check after starting over.
// The gap of kPadding keeps linear filtering from mixing neighbours.
void TextRenderer::Place(int w, int h, int* x, int* y) {
  if (shelfX_ + w + kPadding > kAtlasSize) {
    shelfX_ = kPadding;
    shelfY_ += shelfHeight_ + kPadding;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > kAtlasSize) {
    // Full: start over; the glyphs of this frame are rasterised again as they come.
    glyphs_.clear();
    // Both caches hold places in the same pixels, so they have to be emptied together.
    outlines_.clear();
    std::fill(atlas_.begin(), atlas_.end(), 0);
    shelfX_ = shelfY_ = kPadding;
    shelfHeight_ = 0;
  }
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  dirty_ = true;
}

const TextRenderer::Glyph& TextRenderer::OutlineFor(std::uint32_t cp, int px, int eighths) {
  const std::uint64_t key = Key(cp, px) | static_cast<std::uint64_t>(eighths) << 48;
  auto it = outlines_.find(key);
  if (it != outlines_.end()) return it->second;
  // A copy, not a reference, because Place below may clear glyphs_.
  const Glyph g = GlyphFor(cp, px);
  Glyph o = g;
  if (g.w <= 0 || g.h <= 0) return outlines_.emplace(key, o).first->second;
  const float width = static_cast<float>(eighths) / 8;
  // Room for the width rounded up, plus a texel for the soft rim: 10 eighths are 1.25 texels, so
  // pad is 3 and a glyph 10 wide gets an outline 16 wide.
  const int pad = static_cast<int>(std::ceil(width)) + 1;
  o.w = g.w + 2 * pad;
  o.h = g.h + 2 * pad;
  o.xoff -= static_cast<float>(pad);
  o.yoff -= static_cast<float>(pad);
  // An outline too big for even an empty atlas is cached as empty, and Layout then draws the
  // letter without one.
  if (o.w > kAtlasSize - 2 * kPadding || o.h > kAtlasSize - 2 * kPadding) {
    o.w = o.h = 0;
    return outlines_.emplace(key, o).first->second;
  }
  // The glyph's coverage read before placing the outline, which may start the atlas over.
  std::vector<float> glyph(static_cast<std::size_t>(g.w) * g.h);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      glyph[static_cast<std::size_t>(y) * g.w + x] = atlas_[static_cast<std::size_t>(g.y + y) * kAtlasSize + g.x + x] / 255.0f;
  auto texel = [&](int x, int y) { return x < 0 || y < 0 || x >= g.w || y >= g.h ? 0.0f : glyph[static_cast<std::size_t>(y) * g.w + x]; };
  // Sampled between texels as the GPU's linear filter samples a shifted copy.
  auto sample = [&](float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    return (texel(ix, iy) * (1 - tx) + texel(ix + 1, iy) * tx) * (1 - ty) + (texel(ix, iy + 1) * (1 - tx) + texel(ix + 1, iy + 1) * tx) * ty;
  };
  Place(o.w, o.h, &o.x, &o.y);
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      float clear = 1;
      for (int i = 0; i < kOutlineCopies; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kOutlineCopies;
        // A copy moved by an offset is read at the pixel minus that offset; taking off pad first
        // turns outline coordinates into glyph coordinates. The product is what still shows
        // through all copies.
        clear *= 1 - kOutlineCopyStrength * sample(static_cast<float>(x - pad) - width * std::cos(a), static_cast<float>(y - pad) - width * std::sin(a));
      }
      atlas_[static_cast<std::size_t>(o.y + y) * kAtlasSize + o.x + x] = static_cast<std::uint8_t>(std::lround((1 - clear) * 255));
    }
  return outlines_.emplace(key, o).first->second;
}

float TextRenderer::Kerning(std::uint32_t a, std::uint32_t b, int px) const {
  const float scale = stbtt_ScaleForPixelHeight(&font_->info, static_cast<float>(px));
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(a), static_cast<int>(b))) * scale;
}

float TextRenderer::MeasureLine(std::string_view text, float pixelSize) {
  if (!font_) return 0;
  // The width is that of the rounded size within range: 20.4 is measured at 20.
  const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinPixels, kMaxPixels);
  float w = 0;
  std::uint32_t prev = 0;
  for (std::uint32_t cp : DecodeUtf8(text)) {
    if (prev) w += Kerning(prev, cp, px);
    w += GlyphFor(cp, px).advance;
    prev = cp;
  }
  return w;
}

void TextRenderer::Layout(const std::vector<eng::TextRun>& runs, float pixelSize, eng::TextAlign align, eng::vec2 rectMin,
                          eng::vec2 rectMax, std::vector<GlyphQuad>& out, float outline) {
  if (!font_ || pixelSize < 1) return;
  // Rasterise at a whole pixel size in range; scale the quads to the size asked for.
  const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinPixels, kMaxPixels);
  // Makes up for rounding and clamping: 200 pixels are rasterised at 160 and the quads enlarged by
  // 1.25.
  const float k = pixelSize / static_cast<float>(px);
  const float fontScale = stbtt_ScaleForPixelHeight(&font_->info, static_cast<float>(px));
  const float ascent = static_cast<float>(font_->ascent) * fontScale * k;
  const float lineHeight = static_cast<float>(font_->ascent - font_->descent + font_->lineGap) * fontScale * k;
  // Widths are rounded to eighths of a texel, so close values share a cached outline. A thin one
  // stays at least one eighth, since 0 means no outline.
  const int outlineEighths = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline / k * 8))) : 0;
  const float maxWidth = rectMax.x - rectMin.x;

  std::vector<Char> chars;
  for (const auto& run : runs)
    for (std::uint32_t cp : DecodeUtf8(run.text)) chars.push_back({cp, run.color});

  // Break into lines: at newlines, and before a word that would cross the right edge.
  struct Line {
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  auto advanceOf = [&](std::size_t i) {
    float a = GlyphFor(chars[i].codepoint, px).advance * k;
    if (i > 0 && chars[i - 1].codepoint != '\n') a += Kerning(chars[i - 1].codepoint, chars[i].codepoint, px) * k;
    return a;
  };
  std::size_t begin = 0;
  float width = 0;
  // npos means this line has no space to break at; a single word wider than the rectangle then
  // runs past its edge.
  std::size_t lastSpace = std::string::npos;
  float widthAtSpace = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].codepoint == '\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const float a = advanceOf(i);
    if (chars[i].codepoint == ' ') {
      lastSpace = i;
      // The width before the space, so that a space at a break does not shift a centred or
      // right-aligned line.
      widthAtSpace = width;
    } else if (width + a > maxWidth && maxWidth > 0 && lastSpace != std::string::npos && lastSpace > begin) {
      // The space at the break belongs to neither line. Take "ab cd" with 10 a character and a
      // limit of 35: 'c' would reach 40, so "ab" is stored with width 20 and the next line starts
      // at 'c'.
      lines.push_back({begin, lastSpace, widthAtSpace});
      begin = lastSpace + 1;
      width = 0;
      // Measures again what the moved word already had before character i, whose own advance is
      // added below.
      for (std::size_t j = begin; j < i; ++j) width += advanceOf(j);
      lastSpace = std::string::npos;
    }
    width += a;
  }
  // Added even when empty, so text that ends in a newline counts a blank last line in the block's
  // height.
  lines.push_back({begin, chars.size(), width});

  // The alignments are numbered row by row: 5 gives column 2 and row 1, right and middle.
  const int col = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(align) / 3;  // 0 upper, 1 middle, 2 lower
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float top = rectMax.y;
  // With y up, the top lies half a block above the centre: a block of 40 in a rectangle from 0 to
  // 100 starts at 70.
  if (row == 1) top = (rectMin.y + rectMax.y + blockHeight) * 0.5f;
  if (row == 2) top = rectMin.y + blockHeight;
  const float invAtlas = 1.0f / kAtlasSize;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = rectMin.x;
    if (col == 1) x = (rectMin.x + rectMax.x - line.width) * 0.5f;
    if (col == 2) x = rectMax.x - line.width;
    const float baseline = top - ascent - lineHeight * static_cast<float>(l);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) x += Kerning(chars[i - 1].codepoint, chars[i].codepoint, px) * k;
      // The outline first: making it may start the atlas over, which the glyph then survives.
      const Glyph o = outlineEighths ? OutlineFor(chars[i].codepoint, px, outlineEighths) : Glyph{};
      const Glyph& g = GlyphFor(chars[i].codepoint, px);
      if (g.w > 0 && g.h > 0) {
        // The left edge is rounded to a whole pixel to keep upright strokes sharp. yoff counts
        // downwards from the baseline and is therefore subtracted.
        const float gx = std::round(x + g.xoff * k), gy = baseline - g.yoff * k;
        GlyphQuad q{{gx, gy - static_cast<float>(g.h) * k},
                    {gx + static_cast<float>(g.w) * k, gy},
                    {static_cast<float>(g.x) * invAtlas, static_cast<float>(g.y) * invAtlas},
                    {static_cast<float>(g.x + g.w) * invAtlas, static_cast<float>(g.y + g.h) * invAtlas},
                    chars[i].color};
        if (o.w > 0) {
          // The two offsets differ by the pad OutlineFor added, so this grows the quad by just
          // that much on each side.
          const float pad = (g.xoff - o.xoff) * k;
          q.outlineMin = q.min - pad;
          q.outlineMax = q.max + pad;
          q.outlineUvMin = eng::vec2(static_cast<float>(o.x), static_cast<float>(o.y)) * invAtlas;
          q.outlineUvMax = eng::vec2(static_cast<float>(o.x + o.w), static_cast<float>(o.y + o.h)) * invAtlas;
        }
        out.push_back(q);
      }
      x += g.advance * k;
    }
  }
}

// dirty_ starts out true, so the first call asks for an upload even of an empty atlas.
bool TextRenderer::TakeDirty() {
  const bool d = dirty_;
  dirty_ = false;
  return d;
}

}  // namespace app
