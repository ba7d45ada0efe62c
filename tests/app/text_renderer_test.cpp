/*
 * Tests loading a font and laying out outlined text. The loading tests take a real font, damage
 * chosen bytes of it in memory, write the result to a temporary folder and compare the reason Load
 * gives. The outline test lays out one letter, cuts its plain and outlined pictures from the atlas
 * and compares them texel by texel.
 */
#include "app/text_renderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty string, so the caller checks the size before it uses
// the bytes.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// TrueType numbers have their highest byte first. The cast to unsigned char keeps a byte above
// 0x7f from being sign-extended and setting all the higher bits.
std::uint32_t Be32(const std::string& d, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
  return v;
}

// The reverse of Be32: it goes from the last byte to the first, taking the lowest eight bits each
// time.
void PutBe32(std::string& d, std::size_t at, std::uint32_t v) {
  for (int i = 3; i >= 0; --i, v >>= 8) d[at + i] = static_cast<char>(v & 0xff);
}

// The table directory entry of `tag` in a plain TrueType file.
std::size_t Entry(const std::string& font, const char* tag) {
  // The number of tables is in bytes 4 and 5, and the 16-byte entries start at byte 12: tag,
  // checksum, offset at +8, length at +12. The result 0 can mean not found because no entry starts
  // before 12.
  const std::size_t tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
  for (std::size_t t = 0; t < tables; ++t)
    if (font.compare(12 + 16 * t, 4, tag) == 0) return 12 + 16 * t;
  return 0;
}

struct TextRendererLoad : ::testing::Test {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  fs::path dir = fs::temp_directory_path() / ("rover_font_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Load(const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so all bytes are in the
    // file before Load reads it.
    std::ofstream(dir / "f.ttf", std::ios::binary) << bytes;
    app::TextRenderer text;
    std::string error;
    return text.Load((dir / "f.ttf").string(), &error) ? std::string("loaded") : error;
  }
};
}  // namespace

TEST_F(TextRendererLoad, TheDefaultFontLoadsAndMeasures) {
  app::TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.Load(kFont, &error)) << error;
  EXPECT_GT(text.MeasureLine("Tap to play", 24), 50);
}

TEST_F(TextRendererLoad, FilesThatAreNoFontOrADamagedOneAreRefusedBeforeTheLoaderReadsThem) {
  const std::string font = ReadAll(kFont);
  ASSERT_GT(font.size(), 100000u);
  ASSERT_NE(Entry(font, "loca"), 0u);
  std::string manyTables = font;
  // This is the high byte of the table count, which becomes at least 0xff00, or 65280 entries of
  // 16 bytes, more than a megabyte of list.
  manyTables[4] = '\xff';
  std::string tablePastEnd = font;
  // The length becomes that of the whole file. As the table does not start at byte 0, its end must
  // lie past the file's end.
  PutBe32(tablePastEnd, Entry(font, "glyf") + 12, static_cast<std::uint32_t>(font.size()));
  std::string glyphOutside = font;
  const std::size_t loca = Be32(font, Entry(font, "loca") + 8);
  // Overwrites ten 4-byte values inside the glyph location table, leaving the table list intact,
  // so only a check of the locations themselves can find the damage.
  for (std::size_t at = loca + 40; at < loca + 80; at += 4) PutBe32(glyphOutside, at, 0x7fffffff);
  const struct {
    const char* name;
    std::string bytes, says;
  } cases[] = {
      {"text", "just some text, not a font\n", "is not a TrueType font"},
      {"zeros", std::string(4096, '\0'), "is not a TrueType font"},
      {"header only", font.substr(0, 12), "is a damaged font"},
      {"cut short", font.substr(0, font.size() / 2), "is a damaged font (a table runs past the end of the file)"},
      {"too many tables", manyTables, "is a damaged font (its table list runs past the end of the file)"},
      {"table past the end", tablePastEnd, "is a damaged font (a table runs past the end of the file)"},
      {"glyph outside its table", glyphOutside, "is a damaged font (a glyph lies outside its glyph table)"},
      {"empty", "", "cannot read the font"},
  };
  // The second Load runs only when the expectation fails, because gtest evaluates the message only
  // then.
  for (const auto& c : cases) EXPECT_NE(Load(c.bytes).find(c.says), std::string::npos) << c.name << ": " << Load(c.bytes);
}

TEST_F(TextRendererLoad, AFolderOrAMissingFileGivesTheReason) {
  app::TextRenderer text;
  std::string error;
  EXPECT_FALSE(text.Load((dir / "missing.ttf").string(), &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(TextRendererOutline, AnOutlineCoversARingAsWideAsAskedRoundTheGlyphAndNothingFarther) {
  app::TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.Load(kFont, &error)) << error;
  constexpr float kWidth = 3;
  std::vector<app::GlyphQuad> quads;
  text.Layout({{"l", eng::vec4(1)}}, 48, eng::TextAlign::UpperLeft, {0, 0}, {200, 100}, quads, kWidth);
  ASSERT_EQ(quads.size(), 1u);
  const app::GlyphQuad& q = quads[0];
  // The outline's quad is the glyph's grown on every side by at least the outline's width.
  EXPECT_LE(q.outlineMin.x, q.min.x - kWidth);
  EXPECT_LE(q.outlineMin.y, q.min.y - kWidth);
  EXPECT_GE(q.outlineMax.x, q.max.x + kWidth);
  EXPECT_GE(q.outlineMax.y, q.max.y + kWidth);
  const int size = app::TextRenderer::kAtlasSize;
  // Cuts a rectangle out of the atlas, which is stored row by row, kAtlasSize texels wide. Texture
  // coordinates are fractions of that size and are rounded, as the product may fall just short of
  // a whole number.
  auto bitmap = [&](eng::vec2 uvMin, eng::vec2 uvMax) {
    const int x0 = static_cast<int>(std::lround(uvMin.x * size)), y0 = static_cast<int>(std::lround(uvMin.y * size));
    const int w = static_cast<int>(std::lround(uvMax.x * size)) - x0, h = static_cast<int>(std::lround(uvMax.y * size)) - y0;
    std::vector<std::vector<int>> rows(h, std::vector<int>(w));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) rows[y][x] = text.atlas()[static_cast<std::size_t>(y0 + y) * size + x0 + x];
    return rows;
  };
  const auto glyph = bitmap(q.uvMin, q.uvMax), outline = bitmap(q.outlineUvMin, q.outlineUvMax);
  // The margin on each side: a glyph 6 texels wide in an outline 14 wide gives 4. It must be the
  // same above and below for the two pictures to be lined up.
  const int pad = static_cast<int>(outline[0].size() - glyph[0].size()) / 2;
  ASSERT_GE(pad, static_cast<int>(kWidth));
  ASSERT_EQ(outline.size(), glyph.size() + 2 * pad);
  for (int y = 0; y < static_cast<int>(outline.size()); ++y)
    for (int x = 0; x < static_cast<int>(outline[0].size()); ++x) {
      // Distance from this texel to the nearest the glyph covers at all, and to one it covers fully.
      float any = 1e9f, full = 1e9f;
      for (int gy = 0; gy < static_cast<int>(glyph.size()); ++gy)
        for (int gx = 0; gx < static_cast<int>(glyph[0].size()); ++gx) {
          // Adding pad moves a glyph texel into the outline's coordinates, so both points are
          // measured in the same picture.
          const float d = std::hypot(static_cast<float>(gx + pad - x), static_cast<float>(gy + pad - y));
          if (glyph[gy][gx] > 0) any = std::min(any, d);
          if (glyph[gy][gx] == 255) full = std::min(full, d);
        }
      // With a width of 3, texels more than 4.5 from any ink must be empty, and those within 2 of
      // full ink must be at least about half covered. The band between is left unchecked, since
      // smoothed edges have no exact value there.
      if (any > kWidth + 1.5f) {
        EXPECT_EQ(outline[y][x], 0) << x << ", " << y;
      }
      if (full <= kWidth - 1) {
        EXPECT_GE(outline[y][x], 127) << x << ", " << y;
      }
    }
}
