#pragma once
// Interface events and queries. In EarlyUpdate (before components' Update, so a click is
// handled before game code reads the same press) the primary pointer is routed: a button fires
// when the pointer is released over the same button it was pressed on. The over-interface test
// asks whether a point is over a shown element whose Graphic takes the pointer.
//
// Canvases register themselves while they are active and enabled; the system also picks up
// those that were live before it was added.
//
// The hit tests read a list of the shown graphics of the screen-space canvases that take the
// pointer, topmost first. Every query checks whether anything the list was laid out from has
// changed since, and lays it out again only then: the screen size; for each canvas, whether it
// is live and outermost, its order, mode and scaling, and its object's activity epoch (anything
// under it shown, hidden, added, removed or moved to another parent, a graphic added or
// switched); for every object on the way down to a graphic that takes the pointer, its
// RectTransform and that one's fields, and its scale and rotation, compared bit for bit as they
// are plain fields; and the raycastTarget flag of every shown graphic that took no pointer. A
// subtree holding no graphic that takes the pointer (a joystick knob under the finger) moves
// freely without a new layout. Whether a listed graphic still takes the pointer and is still
// shown is read at each query.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"
#include "engine/system.h"

namespace eng {

class Button;
class Canvas;
class Graphic;
class World;

// One shown graphic and where it is (pixels; canvas-plane units for a world-space canvas).
struct UIDrawItem {
  Canvas* canvas = nullptr;
  Graphic* graphic = nullptr;
  RectTransform::ScreenRect rect;
};

class UISystem final : public System {
 public:
  explicit UISystem(World& world);
  // pointerId -1: the mouse (primary) pointer; otherwise the finger id of a current touch
  // (false when no touch has that id).
  bool IsPointerOverUI(int pointerId = -1) const;
  bool IsPointOverUI(vec2 screenPixels) const;
  // The topmost graphic that takes the pointer at a screen point, or null. World-space
  // canvases are not hit.
  Graphic* GraphicAt(vec2 screenPixels) const;
  // The button a press at a screen point goes to, or null.
  Button* ButtonAt(vec2 screenPixels) const;

  // Live outermost canvases, by sortingOrder, then creation.
  std::vector<Canvas*> RootCanvases() const;
  // Every shown graphic (enabled, active in hierarchy, on a live canvas) in draw order:
  // canvases as RootCanvases lists them; within one, an object's graphics before its children,
  // children in order. Later items draw on top.
  void CollectDrawList(std::vector<UIDrawItem>& out) const;

  // How many times the hit list was laid out, for tests and benchmarks.
  std::uint64_t hitListLayouts() const { return hitListLayouts_; }

  void EarlyUpdate(float dt, float realDt) override;
  void OnSceneUnloaded() override;

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);

 private:
  struct HitTarget {
    Ref<Graphic> graphic;
    RectTransform::ScreenRect rect;
  };
  // What the hit list was laid out for, besides the records below. The registration count
  // tells a canvas from a later one at the same address.
  struct HitKey {
    std::uint64_t canvases = 0;  // canvasesVersion_
    int width = 0, height = 0;
    bool operator==(const HitKey&) const = default;
  };
  // What the layout read from a registered canvas, and its object's activity epoch, which
  // changes with anything under it shown, hidden, added, removed or moved away.
  struct CanvasInput {
    const Canvas* canvas = nullptr;
    std::uint32_t epoch = 0;
    bool live = false, root = false, worldSpace = false;
    int sortingOrder = 0;
    vec2 referenceResolution{0};
    float matchWidthOrHeight = 0;
    bool operator==(const CanvasInput&) const = default;
  };
  // What one layout step read from an object above a graphic that takes the pointer: its
  // RectTransform, and the bits of its scale (x, y), its rotation and that RectTransform's five
  // fields, two floats to a word. Equal bits lay out equally, and a NaN does not force a layout
  // every query.
  struct LayoutInput {
    const SceneObject* object = nullptr;
    const RectTransform* rect = nullptr;
    std::array<std::uint64_t, 8> bits{};
    bool operator==(const LayoutInput&) const = default;
  };
  HitKey CurrentHitKey() const;
  static CanvasInput CanvasInputOf(const Canvas* canvas);
  static LayoutInput LayoutInputOf(const SceneObject& obj);
  bool HitInputsUnchanged() const;
  const std::vector<HitTarget>& HitList() const;
  void LayOutHitList() const;
  bool CollectHitTargets(const SceneObject& obj, const RectTransform::LayoutNode& node) const;

  World& world_;
  std::vector<Ref<Canvas>> canvases_;
  std::uint64_t canvasesVersion_ = 0;
  Ref<Button> pressed_;
  mutable std::uint64_t hitListLayouts_ = 0;
  mutable std::vector<HitTarget> hitList_;
  mutable HitKey hitKey_;
  mutable std::vector<CanvasInput> canvasInputs_;
  mutable std::vector<LayoutInput> layoutInputs_;
  mutable std::vector<Ref<Graphic>> shownNotTargets_;  // shown graphics with raycastTarget off
};

}  // namespace eng
