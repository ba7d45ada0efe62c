#pragma once
// Draws the interface: every shown Image and Text in the interface system's draw order, as
// one buffer of textured quads, drawn in runs of sprites and of glyphs. Screen-space canvases
// go on top of the picture in pixels; world-space canvases are drawn in the scene through the
// camera.
#include <set>
#include <string>
#include <vector>

#include "app/camera_view.h"
#include "app/shader.h"
#include "app/sprite_atlas.h"
#include "app/text_renderer.h"
#include "engine/ui_system.h"

namespace eng {
class World;
class Image;
class Text;
}  // namespace eng

namespace app {

// The colour drawn round a label of colour `text`: dark round light text, light round dark text.
eng::vec4 TextOutlineColor(eng::vec4 text);

class UiRenderer {
 public:
  bool Init(const std::string& fontPath, std::string* error);
  // The interface's draw list, read once for both passes of a frame.
  void Collect(const eng::World& world);
  // The world-space panels of the list, drawn with the scene's depth.
  void DrawWorldSpace(const CameraView& view);
  // The screen's panels of the list.
  void Draw(int width, int height);
  // A sprite and a glyph in each of the two passes' states (see Renderer::WarmUp).
  void WarmUp();

  struct Vertex {
    float x, y, z, u, v, r, g, b, a, glyph;
  };

 private:
  // Places a point of the element's rectangle (0..1 each way) on the screen or canvas plane.
  struct Frame {
    eng::vec2 corners[4];  // bottom left, top left, top right, bottom right
    const eng::Canvas* canvas;
    eng::vec2 At(eng::vec2 uv) const;
  };
  void Build(const std::vector<eng::UIDrawItem>& items, bool worldSpace);
  void AddImage(const eng::Image& image, const eng::UIDrawItem& item);
  // What an Outline on the image's object draws behind it.
  void AddOutline(const eng::Image& image, const eng::UIDrawItem& item, const Frame& f, const SpriteRegion& region);
  // The whole region over the frame; a region with a border in nine slices.
  void NineSlice(const Frame& f, const SpriteRegion& region, const eng::UIDrawItem& item, eng::vec4 color);
  void AddText(const eng::Text& text, const eng::UIDrawItem& item);
  void Quad(const Frame& f, eng::vec2 uv0, eng::vec2 uv1, eng::vec2 tex0, eng::vec2 tex1, eng::vec4 color, bool glyph);
  void Emit(const Frame& f, eng::vec2 uv, eng::vec2 tex, eng::vec4 color, bool glyph);
  void Flush(const glm::mat4& transform);
  // Flush in the state of each pass: over the picture, or in the scene with its depth.
  void DrawScreenSpace(const glm::mat4& transform);
  void DrawInScene(const glm::mat4& viewProjection);

  SpriteAtlas sprites_;
  TextRenderer text_;
  Shader spriteShader_, glyphShader_;
  unsigned vao_ = 0, vbo_ = 0, spriteTexture_ = 0, glyphTexture_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<eng::UIDrawItem> items_;
  std::vector<GlyphQuad> glyphs_;
  std::set<std::string> warnedSprites_;
  bool warnedNoSystem_ = false;
};

}  // namespace app
