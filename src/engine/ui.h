#pragma once
// The interface model: elements with anchored rectangles under a canvas, images, text labels
// with rich-text colour tags, buttons with click lists, and the over-interface test. Headless;
// the renderer draws it. Screen space is in pixels, origin bottom left, y up.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace eng {

// Root of an interface tree. Elements are laid out against the screen size of the world's
// input, scaled from the reference resolution.
class Canvas final : public Component {
 public:
  vec2 referenceResolution{540, 960};
  int sortingOrder = 0;
  // Pixels per canvas unit for the current screen.
  float scaleFactor() const;
};

// The rectangle of an interface element, relative to its parent's rectangle.
class RectTransform final : public Component {
 public:
  vec2 anchorMin{0.5f};
  vec2 anchorMax{0.5f};
  vec2 pivot{0.5f};
  vec2 anchoredPosition{0};
  vec2 sizeDelta{100};

  struct ScreenRect {
    vec2 min{0}, max{0};  // pixels, before the element's scale and rotation
    vec2 pivotPoint{0};   // pixels
    vec2 scale{1};        // accumulated local scales
    float rotation = 0;   // accumulated rotation about z, radians
    bool Contains(vec2 p) const;  // with scale and rotation applied
  };
  ScreenRect screenRect() const;
  // Width and height in canvas units.
  vec2 rectSize() const;
  // Places the pivot at a screen point (pixels).
  void SetScreenPosition(vec2 pixels);
  vec2 screenPosition() const;
};

// Receives the pointer when it has raycastTarget set; the over-interface test only sees those.
class Graphic : public Component {
 public:
  vec4 color{1};
  bool raycastTarget = true;
};

enum class FillMethod { Simple, Horizontal, Radial360 };

class Image final : public Graphic {
 public:
  std::string sprite;  // name of a sprite the renderer knows; empty draws a plain rectangle
  FillMethod fillMethod = FillMethod::Simple;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right. Radial360: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float fillAmount = 1;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextRun {
  std::string text;
  vec4 color{1};
};

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 32;  // canvas units
  TextAlign alignment = TextAlign::MiddleCenter;
  // The string split at <color=...>...</color> tags (names like "red" or "#RRGGBB[AA]"), each
  // run with its colour; the tags themselves are never shown.
  std::vector<TextRun> Runs() const;
};

class Button final : public Component {
 public:
  bool interactable = true;
  Event<> onClick;
};

}  // namespace eng
