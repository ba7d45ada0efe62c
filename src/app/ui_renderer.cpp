/*
 * Draws the interface as textured triangles. Collect fetches the draw list of a world, and
 * DrawWorldSpace and Draw each rebuild the shared vertices_ from the canvases of their kind and
 * flush them at once. AddImage and AddText break graphics down into calls of Emit, which places a
 * point of a frame on the screen or in the world and flags it as sprite or glyph. Flush uploads
 * what has changed and switches programs by that flag without changing the draw order. Init has to
 * succeed first, with a GL context current, and Collect has to run before the two draws that read
 * items_.
 */
#include "app/ui_renderer.h"

#include <cmath>
#include <set>

#include "app/gl_api.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/outline.h"
#include "engine/text.h"
#include "engine/world.h"

namespace app {

namespace {

using eng::vec2;
using eng::vec3;
using eng::vec4;

// The locations must match the attribute pointers set in Init. Positions arrive in screen pixels
// or world units, and uTransform is chosen to suit.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPos, 1.0);
}
)";

// Sprites and glyphs have a program each, so that no pixel pays for both texture reads (on a
// software rasteriser both sides of a branch run).
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
out vec4 frag;
void main() {
  frag = texture(uSprites, vUv) * vColor;
}
)";

// The glyph atlas has one channel, so its red value is coverage: it scales the alpha and leaves
// the colour alone.
const char* kGlyphFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uGlyphs;
out vec4 frag;
void main() {
  frag = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
}
)";

constexpr float kPi = 3.14159265f;
constexpr int kRadialSteps = 48;

// Counter-clockwise for positive angles, with y up.
vec2 Rotate(vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The point where a ray from the centre of the unit square at `angle` leaves it.
vec2 SquareEdge(float angle) {
  const vec2 d(std::cos(angle), std::sin(angle));
  // Dividing by the larger component puts the point on a side: angle 0 gives (1, 0.5), 45 degrees
  // gives (1, 1). The larger one is at least 0.7, so this cannot divide by zero.
  return vec2(0.5f) + d * (0.5f / std::max(std::fabs(d.x), std::fabs(d.y)));
}

// Null pixels only reserve the storage, to be filled later.
unsigned MakeTexture(GLint internalFormat, GLenum format, int size, const std::uint8_t* pixels) {
  unsigned tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size, size, 0, format, GL_UNSIGNED_BYTE, pixels);
  // Has to be set: the default filter expects mipmaps, and a texture without them would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return tex;
}

}  // namespace

vec4 TextOutlineColor(vec4 text) {
  const bool light = eng::RelativeLuminance(vec3(text)) > 0.18f;
  // The alpha follows the text, so a label that fades takes its outline with it.
  return light ? vec4(0.05f, 0.06f, 0.1f, text.a) : vec4(1, 1, 1, text.a);
}

// Corners run bottom left, top left, top right, bottom right; uv moves along the two sides that
// meet at corner 0, which also serves rotated rectangles. Values outside 0 to 1 land outside the
// frame, which AddOutline relies on.
vec2 UiRenderer::Frame::At(vec2 uv) const {
  return corners[0] + (corners[3] - corners[0]) * uv.x + (corners[1] - corners[0]) * uv.y;
}

bool UiRenderer::Init(const std::string& fontPath, std::string* error) {
  if (!text_.Load(fontPath, error)) return false;
  if (!spriteShader_.Build("interface sprites", kVertex, kSpriteFragment, error)) return false;
  if (!glyphShader_.Build("interface glyphs", kVertex, kGlyphFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  // The offsets follow the order in which Emit fills a Vertex: three floats of position, two of
  // texture, four of colour. The tenth, the glyph flag, is no attribute; only Flush reads it, on
  // the CPU.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  spriteTexture_ = MakeTexture(GL_RGBA8, GL_RGBA, SpriteAtlas::kSize, sprites_.pixels().data());
  // Left unfilled here: the text renderer starts out dirty, so the first Flush that has something
  // to draw uploads the atlas.
  glyphTexture_ = MakeTexture(GL_R8, GL_RED, TextRenderer::kAtlasSize, nullptr);
  return true;
}

void UiRenderer::Emit(const Frame& f, vec2 uv, vec2 tex, vec4 color, bool glyph) {
  const vec2 p = f.At(uv);
  vec3 pos(p, 0);
  // The canvas may be null, as in WarmUp; the point is then used as it is.
  if (f.canvas && f.canvas->isWorldSpace()) pos = f.canvas->CanvasToWorld(p);
  vertices_.push_back({pos.x, pos.y, pos.z, tex.x, tex.y, color.r, color.g, color.b, color.a, glyph ? 1.0f : 0.0f});
}

void UiRenderer::Quad(const Frame& f, vec2 uv0, vec2 uv1, vec2 tex0, vec2 tex1, vec4 color, bool glyph) {
  // tex0 pairs with uv0 (bottom left), tex1 with uv1 (top right).
  const vec2 uvs[4] = {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}};
  const vec2 texs[4] = {tex0, {tex0.x, tex1.y}, tex1, {tex1.x, tex0.y}};
  // Two triangles that share the diagonal from bottom left to top right.
  for (int i : {0, 1, 2, 0, 2, 3}) Emit(f, uvs[i], texs[i], color, glyph);
}

// Draws a grown copy of the image's shape. AddImage calls this before it adds the image, so the
// image covers all but the rim.
void UiRenderer::AddOutline(const eng::Image& image, const eng::UIDrawItem& item, const Frame& f,
                            const SpriteRegion& region) {
  const auto* outline = image.gameObject()->GetComponent<eng::Outline>();
  if (!outline || !outline->enabled()) return;
  // Measured along the sides, so that the size is right for a rotated rectangle too.
  const vec2 size(glm::length(f.corners[3] - f.corners[0]), glm::length(f.corners[1] - f.corners[0]));
  const vec2 grow = glm::abs(outline->effectDistance) * item.canvas->scaleFactor() * glm::abs(item.rect.scale);
  // Turns the growth into a share of the rectangle: 2 pixels on 100 x 50 are 0.02 and 0.04. A side
  // of no length gets 0 instead of a division by zero.
  const vec2 uv(size.x > 0 ? grow.x / size.x : 0, size.y > 0 ? grow.y / size.y : 0);
  const Frame grown{{f.At(-uv), f.At({-uv.x, 1 + uv.y}), f.At(vec2(1) + uv), f.At({1 + uv.x, -uv.y})}, f.canvas};
  // A sliced sprite (a rounded button) is outlined in its own shape, anything else by its rectangle.
  NineSlice(grown, region.border > 0 ? region : sprites_.white(), item, outline->effectColor);
}

void UiRenderer::NineSlice(const Frame& f, const SpriteRegion& region, const eng::UIDrawItem& item, vec4 color) {
  const float inv = 1.0f / SpriteAtlas::kSize;
  // The frame's v runs up while the atlas's rows run down, hence 1 - uv.y.
  auto tex = [&](vec2 uv) {
    return vec2((static_cast<float>(region.x) + uv.x * static_cast<float>(region.width)) * inv,
                (static_cast<float>(region.y) + (1 - uv.y) * static_cast<float>(region.height)) * inv);
  };
  if (region.border <= 0) {
    Quad(f, {0, 0}, {1, 1}, tex({0, 0}), tex({1, 1}), color, false);
    return;
  }
  // The corners keep their size (clamped to half the rectangle), the rest stretches.
  const float scaleFactor = item.canvas->scaleFactor();
  const vec2 size(glm::length(f.corners[3] - f.corners[0]), glm::length(f.corners[1] - f.corners[0]));
  // Sprites are painted at twice their shown size, so a border of 24 gives corners of 12 pixels at
  // scale 1. The smaller of the two scales serves both axes and keeps the corners from being
  // stretched.
  const float corner = static_cast<float>(region.border) / SpriteAtlas::kPixelsPerUnit * scaleFactor *
                       std::min(std::fabs(item.rect.scale.x), std::fabs(item.rect.scale.y));
  // On a side of 100 a corner of 12 takes 0.12; on a side of 20 it would take 0.6 and is held at
  // 0.5, where the two corners meet and the middle strip has no width.
  const vec2 b(size.x > 0 ? std::min(corner / size.x, 0.5f) : 0, size.y > 0 ? std::min(corner / size.y, 0.5f) : 0);
  // One fraction is used for both axes, which suits a sprite that is as high as it is wide.
  const float t = static_cast<float>(region.border) / static_cast<float>(region.width);
  const float xs[4] = {0, b.x, 1 - b.x, 1}, ys[4] = {0, b.y, 1 - b.y, 1};
  const float ts[4] = {0, t, 1 - t, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      Quad(f, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, tex({ts[i], ts[j]}), tex({ts[i + 1], ts[j + 1]}), color, false);
}

void UiRenderer::AddImage(const eng::Image& image, const eng::UIDrawItem& item) {
  const SpriteRegion* region = image.sprite.empty() ? &sprites_.white() : sprites_.Find(image.sprite);
  if (!region) {
    // insert reports whether the name is new, so each missing sprite is logged once and not every
    // frame.
    if (warnedSprites_.insert(image.sprite).second) eng::log::Warning("no sprite is called '" + image.sprite + "'; its images are not drawn");
    return;
  }
  Frame f{{}, item.canvas};
  item.rect.GetCorners(f.corners);
  const float inv = 1.0f / SpriteAtlas::kSize;
  // Sprite space: u right, v up over the region; the atlas's rows run down.
  auto tex = [&](vec2 uv) {
    return vec2((static_cast<float>(region->x) + uv.x * static_cast<float>(region->width)) * inv,
                (static_cast<float>(region->y) + (1 - uv.y) * static_cast<float>(region->height)) * inv);
  };
  AddOutline(image, item, f, *region);
  // A button tints the image on its own object: greyed while it cannot be clicked, darker while held.
  vec4 color = image.color;
  if (const auto* button = image.gameObject()->GetComponent<eng::Button>()) color *= button->tint();
  const float amount = eng::Clamp01(image.fillAmount);
  if (image.fillMethod == eng::FillMethod::Horizontal) {
    if (amount <= 0) return;
    // Origin 1 fills from the right: an amount of 0.3 covers 0.7 to 1. The same uv feeds tex, so
    // the sprite is cut off rather than squeezed.
    const vec2 uv0 = image.fillOrigin == 1 ? vec2(1 - amount, 0) : vec2(0, 0);
    const vec2 uv1 = image.fillOrigin == 1 ? vec2(1, 1) : vec2(amount, 1);
    Quad(f, uv0, uv1, tex(uv0), tex(uv1), color, false);
    return;
  }
  if (image.fillMethod == eng::FillMethod::Radial360) {
    if (amount <= 0) return;
    // Origins 0 to 3 start at the bottom, right, top and left.
    const float start = std::array<float, 4>{-kPi / 2, 0, kPi / 2, kPi}[static_cast<std::size_t>(eng::Mod(image.fillOrigin, 4))];
    // With y up, clockwise means falling angles, so the sweep is negative.
    const float sweep = (image.fillClockwise ? -1.0f : 1.0f) * amount * 2 * kPi;
    // Steps fine enough that each lies on one side of the square, plus the corners it passes.
    std::vector<float> angles;
    for (int i = 0; i <= kRadialSteps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / kRadialSteps);
    // The range covers four turns, more than any start and sweep can reach in either direction.
    for (int k = -8; k <= 8; ++k) {
      const float corner = kPi / 4 + static_cast<float>(k) * kPi / 2;
      // The product is negative only for a corner strictly between start and end, whichever way
      // the sweep goes. Half a turn clockwise from the bottom runs from -90 to -270 degrees and
      // picks up -135 and -225. Without these points a triangle could cut straight across a
      // corner.
      if ((corner - start) * (corner - start - sweep) < 0) angles.push_back(corner);
    }
    // Sorted in the direction of the sweep, so that neighbours in the list bound one triangle of
    // the fan.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return sweep > 0 ? a < b : a > b; });
    const vec2 centre(0.5f);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
      const vec2 a = SquareEdge(angles[i]), b = SquareEdge(angles[i + 1]);
      Emit(f, centre, tex(centre), color, false);
      Emit(f, a, tex(a), color, false);
      Emit(f, b, tex(b), color, false);
    }
    return;
  }
  NineSlice(f, *region, item, color);
}

// Lays text out in the unrotated rectangle and turns each corner about the pivot afterwards. On
// screen the outline widens with the letters: 44 pixels get 2, and below 27.5 it stays at 1.25.
void UiRenderer::AddText(const eng::Text& text, const eng::UIDrawItem& item) {
  const eng::RectTransform::ScreenRect& r = item.rect;
  const float scale = std::fabs(r.scale.y);
  const float pixels = text.fontSize * item.canvas->scaleFactor() * scale;
  if (pixels < 1) return;
  const bool world = item.canvas->isWorldSpace();
  // A drop shadow and an outline of the opposite brightness keep screen labels readable on any
  // ground; all shadows go under all outlines, and those under all letters.
  const float outline = world ? 0 : std::max(1.25f, pixels / 22.0f);
  // Layout appends, so the glyphs of the previous text have to go first.
  glyphs_.clear();
  text_.Layout(text.Runs(), pixels, text.alignment, glm::min(r.min, r.max), glm::max(r.min, r.max), glyphs_, outline);
  // All four corners are the same point, so Emit returns it for any uv while still applying the
  // canvas's step into the world.
  auto place = [&](vec2 p) {
    Frame f{{}, item.canvas};
    const vec2 q = r.pivotPoint + Rotate(p - r.pivotPoint, r.rotation);
    f.corners[0] = f.corners[1] = f.corners[2] = f.corners[3] = q;
    return f;
  };
  auto quad = [&](vec2 min, vec2 max, vec2 uvMin, vec2 uvMax, vec4 color) {
    const vec2 p[4] = {min, vec2(min.x, max.y), max, vec2(max.x, min.y)};
    // uvMin is the glyph's top left while the quad starts at its bottom left, so the v values are
    // swapped.
    const vec2 t[4] = {{uvMin.x, uvMax.y}, uvMin, {uvMax.x, uvMin.y}, uvMax};
    for (int i : {0, 1, 2, 0, 2, 3}) Emit(place(p[i]), {0, 0}, t[i], color, true);
  };
  if (!world) {
    // Falls to the right and down, growing with the text: (1, -1.5) up to 24 pixels, (2, -3) at
    // 48.
    const vec2 shadow = vec2(1, -1.5f) * std::max(1.0f, pixels / 24.0f);
    for (const auto& g : glyphs_) quad(g.min + shadow, g.max + shadow, g.uvMin, g.uvMax, {0.05f, 0.06f, 0.1f, 0.35f * g.color.a});
    for (const auto& g : glyphs_)
      if (g.outlineMax.x > g.outlineMin.x) quad(g.outlineMin, g.outlineMax, g.outlineUvMin, g.outlineUvMax, TextOutlineColor(g.color));
  }
  for (const auto& g : glyphs_) quad(g.min, g.max, g.uvMin, g.uvMax, g.color);
}

// Keeps the order of the items, which is the order they are painted in. A graphic that is neither
// an image nor a text is passed over.
void UiRenderer::Build(const std::vector<eng::UIDrawItem>& items, bool worldSpace) {
  vertices_.clear();
  for (const auto& item : items) {
    if (item.canvas->isWorldSpace() != worldSpace) continue;
    if (const auto* image = eng::ExactCast<eng::Image>(item.graphic))
      AddImage(*image, item);
    else if (const auto* text = eng::ExactCast<eng::Text>(item.graphic))
      AddText(*text, item);
  }
}

void UiRenderer::Flush(const glm::mat4& transform) {
  if (vertices_.empty()) return;
  // Glyphs are rasterised while the vertices are built, so the upload has to wait until here and
  // still come before the draw calls. It replaces the whole atlas.
  if (text_.TakeDirty()) {
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TextRenderer::kAtlasSize, TextRenderer::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    text_.atlas().data());
  }
  glEnable(GL_BLEND);
  // Alpha is blended separately so that the target gathers coverage: 0.5 over 0.5 gives 0.75,
  // where the colour's factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // glUniform calls act on the program in use, so each is selected before its values are set. The
  // sprite program comes last because the loop below starts out assuming it is active.
  glyphShader_.Use();
  glUniformMatrix4fv(glyphShader_.Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
  glUniform1i(glyphShader_.Uniform("uGlyphs"), 1);
  spriteShader_.Use();
  glUniformMatrix4fv(spriteShader_.Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
  glUniform1i(spriteShader_.Uniform("uSprites"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(), GL_STREAM_DRAW);
  // In draw order, one call per run of sprites or of glyphs.
  bool glyphsBound = false;
  for (std::size_t i = 0; i < vertices_.size();) {
    const bool glyphs = vertices_[i].glyph > 0.5f;
    std::size_t j = i + 1;
    while (j < vertices_.size() && (vertices_[j].glyph > 0.5f) == glyphs) ++j;
    if (glyphs != glyphsBound) (glyphs ? glyphShader_ : spriteShader_).Use();
    glyphsBound = glyphs;
    // Six sprite vertices, twelve glyph vertices and six more sprite vertices take three calls;
    // sorting them by kind would save one but could put letters over an image meant to hide them.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i), static_cast<GLsizei>(j - i));
    i = j;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void UiRenderer::Collect(const eng::World& world) {
  const auto* ui = world.GetSystem<eng::UISystem>();
  if (!ui) {
    if (!warnedNoSystem_) eng::log::Warning("the world has no interface system; the interface is not drawn");
    warnedNoSystem_ = true;
    // Without this the list of an earlier call would still be drawn.
    items_.clear();
    return;
  }
  ui->CollectDrawList(items_);
}

void UiRenderer::DrawWorldSpace(const CameraView& view) {
  Build(items_, true);
  // Emit has already moved these vertices into the world, so only the camera's matrix is left to
  // apply.
  DrawInScene(view.viewProjection);
}

void UiRenderer::Draw(int width, int height) {
  Build(items_, false);
  // One unit is one pixel, with the origin at the bottom left and y up, as Layout has it.
  DrawScreenSpace(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
}

// Depth is ignored, so the draw order alone decides what is on top. Both tests stay off
// afterwards; a later pass that needs them has to turn them on.
void UiRenderer::DrawScreenSpace(const glm::mat4& transform) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  Flush(transform);
}

void UiRenderer::DrawInScene(const glm::mat4& viewProjection) {
  glEnable(GL_DEPTH_TEST);
  // The scene can hide the interface, but the interface writes no depth, so its blended quads
  // leave no mark for later ones to fail against.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  Flush(viewProjection);
  // Turned back on because a closed mask would also stop glClear from clearing the depth buffer.
  glDepthMask(GL_TRUE);
}

// Sends one sprite quad and one glyph quad through both sets of state, so that work a driver puts
// off until a program's first draw is done here. It draws into whatever framebuffer is bound; with
// the identity matrix the quads cover a small patch beside its centre.
void UiRenderer::WarmUp() {
  const Frame f{{{0, 0}, {0, 0.1f}, {0.1f, 0.1f}, {0.1f, 0}}, nullptr};
  for (const bool inScene : {false, true}) {
    vertices_.clear();
    Quad(f, {0, 0}, {1, 1}, {0, 0}, {1, 1}, vec4(1), false);
    Quad(f, {0, 0}, {1, 1}, {0, 0}, {1, 1}, vec4(1), true);
    if (inScene)
      DrawInScene(glm::mat4(1));
    else
      DrawScreenSpace(glm::mat4(1));
  }
  vertices_.clear();
}

}  // namespace app
