#pragma once
// The rectangle of an interface element, relative to its parent's rectangle, by the usual
// anchored-rectangle rules:
//   the anchors are fractions of the parent's rectangle (anchorMin == anchorMax: a point,
//   otherwise the edges stretch with the parent); sizeDelta is what the rectangle adds to the
//   anchors' span (its size when the anchors meet); anchoredPosition moves the pivot away from
//   the anchor point the pivot fraction picks between the anchors; the pivot is the fraction of
//   the rectangle that sits at that point, and the point it scales and rotates about.
// Sizes and positions are in canvas units (see Canvas). The element's scale and rotation are
// its object's localScale (x, y) and localRotation (its turn about z, counter-clockwise on
// screen); they apply to its children too. Its object's localPosition is not used.
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Canvas;
class SceneObject;

class RectTransform final : public Component {
 public:
  vec2 anchorMin{0.5f};
  vec2 anchorMax{0.5f};
  vec2 pivot{0.5f};
  vec2 anchoredPosition{0};
  vec2 sizeDelta{100};

  // Where an element ends up: pixels for a screen-space canvas, canvas units on the canvas
  // plane for a world-space one.
  struct ScreenRect {
    vec2 min{0}, max{0};  // the rectangle with the accumulated scale applied about pivotPoint, before rotation
    vec2 pivotPoint{0};
    vec2 scale{1};        // accumulated local scales; a negative one mirrors
    float rotation = 0;   // accumulated rotation about z, radians, counter-clockwise
    vec2 size() const { return max - min; }
    vec2 center() const { return (min + max) * 0.5f; }
    // Bottom left, top left, top right, bottom right of the unrotated rectangle, rotated about
    // the pivot.
    void GetCorners(vec2 out[4]) const;
    bool Contains(vec2 p) const;  // with scale and rotation applied; never for an empty rectangle
  };
  ScreenRect screenRect() const;
  // Width and height in canvas units, before scale.
  vec2 rectSize() const;
  // Places the pivot at a screen point (pixels; canvas units on a world-space canvas) by
  // changing anchoredPosition.
  void SetScreenPosition(vec2 pixels);
  vec2 screenPosition() const;
  // The canvas the element belongs to, or null when it is under none.
  Canvas* canvas() const;

  // One step of the layout, shared by the queries above and by the interface system's walk
  // over a whole canvas. The rectangle and pivot are in the parent chain's unscaled layout
  // space; origin, scale and rotation map that space to the screen:
  //   screen(p) = origin + rotate(rotation, scale * (p - pivot)).
  struct LayoutNode {
    vec2 min{0}, max{0}, pivot{0};
    vec2 origin{0};
    vec2 scale{1};
    float rotation = 0;
    float scaleFactor = 1;  // pixels per canvas unit
  };
  static LayoutNode RootNode(const Canvas& canvas);
  static LayoutNode ChildNode(const LayoutNode& parent, const SceneObject& child);
  static ScreenRect ToScreenRect(const LayoutNode& node);
  // The layout of any object under a canvas, with or without a RectTransform; false (and a
  // zero node) when it is under none.
  static bool NodeOf(const SceneObject& obj, LayoutNode* node);
  static ScreenRect ScreenRectOf(const SceneObject& obj);
  // SetScreenPosition with the parent's layout (NodeOf the parent) given, for siblings placed
  // together.
  void SetScreenPosition(vec2 pixels, const LayoutNode& parent);
};

}  // namespace eng
