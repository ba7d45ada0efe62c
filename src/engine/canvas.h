#pragma once
// Root of an interface tree. Every object below it is an element laid out by its RectTransform
// (an object without one takes its parent's whole rectangle).
//
// Screen-space canvases cover the screen of the world's input, in pixels (origin bottom left,
// y up). Sizes and positions are given in canvas units and scaled to pixels by scaleFactor():
// "scale with screen size, match width or height":
//   scaleFactor = 2 ^ lerp(log2(screenW / referenceW), log2(screenH / referenceH), matchWidthOrHeight)
// so with the default match of 1 the canvas keeps its reference height on every screen, with 0
// its reference width, and with 0.5 the geometric mean of both ratios.
//
// A world-space canvas is a panel in the scene: its rectangle is its own RectTransform's
// sizeDelta (the reference resolution without one) around that RectTransform's pivot, in canvas
// units on the canvas object's local x/y plane; its object's transform places it in the world.
// World-space panels are drawn in the scene and do not take the pointer.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Camera;
class SceneObject;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
 public:
  vec2 referenceResolution{540, 960};  // canvas units of the screen the interface was laid out for
  int sortingOrder = 0;                 // higher draws later (on top) and is hit first
  float matchWidthOrHeight = 1;         // 0 width .. 1 height
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // The camera a ScreenSpaceCamera canvas is drawn through; laid out like an overlay.
  Ref<Camera> worldCamera;

  // Pixels per canvas unit for the current screen; 1 for a world-space canvas.
  float scaleFactor() const;
  bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
  // A point on a world-space canvas's plane (canvas units) in world coordinates.
  vec3 CanvasToWorld(vec2 canvasPoint) const;
  // The outermost canvas above `obj` (or on it), whose layout and state rule the element.
  static Canvas* RootOf(const SceneObject& obj);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
