/*
 * Lays out interface elements from the canvas down. RootNode gives the canvas rectangle, ChildNode
 * derives each element's node from its parent's, and ToScreenRect turns a node into its place on
 * the screen. Each query through NodeOf walks the whole chain again, as no layout is cached.
 * SetScreenPosition runs the same mapping backwards to find anchoredPosition.
 */
#include "engine/rect_transform.h"

#include <cmath>

#include "engine/canvas.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace eng {

namespace {

vec2 Rotate(float radians, vec2 v) {
  if (radians == 0) return v;  // most elements never turn
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The turn about z of a rotation: the angle of its rotated x axis on the x/y plane.
float TurnAboutZ(quat q) {
  if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
  const vec3 x = q * vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

struct Anchoring {
  vec2 anchorPoint;  // the point anchoredPosition is measured from
  vec2 size;         // of the rectangle, layout units
};

// An object without a RectTransform fills its parent. For a parent 0..800 wide, anchors 0.25 and
// 0.75, pivot 0.5, sizeDelta 20 and scaleFactor 2, the anchors lie at 200 and 600, the size is 400
// + 40 = 440 and the anchor point is 400.
Anchoring Anchor(const RectTransform::LayoutNode& parent, const RectTransform* rt) {
  const vec2 span = parent.max - parent.min;
  const vec2 aMin = rt ? rt->anchorMin : vec2(0), aMax = rt ? rt->anchorMax : vec2(1);
  const vec2 pivot = rt ? rt->pivot : vec2(0.5f);
  const vec2 lo = parent.min + span * aMin, hi = parent.min + span * aMax;
  const vec2 size = (hi - lo) + (rt ? rt->sizeDelta * parent.scaleFactor : vec2(0));
  return {lo + (hi - lo) * pivot, size};
}

// From the canvas down to `obj`, which is under it.
RectTransform::LayoutNode NodeUnder(const Canvas& canvas, const SceneObject& obj) {
  // The recursion stops only at the canvas object, so an object outside this canvas would run past
  // the top of the tree.
  if (&obj == canvas.gameObject()) return RectTransform::RootNode(canvas);
  return RectTransform::ChildNode(NodeUnder(canvas, *obj.parent()), obj);
}

}  // namespace

void RectTransform::ScreenRect::GetCorners(vec2 out[4]) const {
  const vec2 local[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
  for (int i = 0; i < 4; ++i) out[i] = pivotPoint + Rotate(rotation, local[i] - pivotPoint);
}

bool RectTransform::ScreenRect::Contains(vec2 p) const {
  // Written as a negation so that a NaN extent is refused as well.
  if (!(max.x > min.x && max.y > min.y)) return false;
  // Turning the point back about the pivot allows a plain comparison with the unrotated rectangle;
  // points on its edges count as inside.
  const vec2 q = pivotPoint + Rotate(-rotation, p - pivotPoint);
  return q.x >= min.x && q.x <= max.x && q.y >= min.y && q.y <= max.y;
}

RectTransform::LayoutNode RectTransform::RootNode(const Canvas& canvas) {
  LayoutNode n;
  if (canvas.isWorldSpace()) {
    const auto* rt = canvas.gameObject()->GetComponent<RectTransform>();
    const vec2 size = rt ? rt->sizeDelta : canvas.referenceResolution;
    const vec2 pivot = rt ? rt->pivot : vec2(0.5f);
    // The canvas pivot sits at zero: a 200 by 100 canvas with pivot 0.5 runs from (-100, -50) to
    // (100, 50).
    n.min = -size * pivot;
    n.max = n.min + size;
    n.scaleFactor = 1;
    return n;
  }
  const Input& in = canvas.world().input();
  n.max = vec2(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
  n.scaleFactor = canvas.scaleFactor();
  return n;
}

RectTransform::LayoutNode RectTransform::ChildNode(const LayoutNode& parent, const SceneObject& child) {
  const auto* rt = child.GetComponent<RectTransform>();
  const vec2 pivot = rt ? rt->pivot : vec2(0.5f);
  const Anchoring a = Anchor(parent, rt);
  LayoutNode n;
  n.pivot = a.anchorPoint + (rt ? rt->anchoredPosition * parent.scaleFactor : vec2(0));
  n.min = n.pivot - a.size * pivot;
  n.max = n.min + a.size;
  // The parent's scale and turn move the child's pivot, while the child's own act about that pivot
  // and so are added only below. With parent pivot and origin at 100, scale 2 and no turn, a child
  // pivot at 130 lands at 160.
  n.origin = parent.origin + Rotate(parent.rotation, parent.scale * (n.pivot - parent.pivot));
  n.scale = parent.scale * vec2(child.localScale());
  n.rotation = parent.rotation + TurnAboutZ(child.localRotation());
  n.scaleFactor = parent.scaleFactor;
  return n;
}

RectTransform::ScreenRect RectTransform::ToScreenRect(const LayoutNode& n) {
  ScreenRect r;
  const vec2 a = n.origin + n.scale * (n.min - n.pivot), b = n.origin + n.scale * (n.max - n.pivot);
  // A negative scale swaps the corners, so they are sorted again. With min 0, max 40, pivot and
  // origin 10 and scale -1, the ends come out as 20 and -20.
  r.min = glm::min(a, b);
  r.max = glm::max(a, b);
  r.pivotPoint = n.origin;
  r.scale = n.scale;
  r.rotation = n.rotation;
  return r;
}

bool RectTransform::NodeOf(const SceneObject& obj, LayoutNode* node) {
  const Canvas* canvas = Canvas::RootOf(obj);
  *node = canvas ? NodeUnder(*canvas, obj) : LayoutNode{};
  return canvas != nullptr;
}

RectTransform::ScreenRect RectTransform::ScreenRectOf(const SceneObject& obj) {
  LayoutNode n;
  return NodeOf(obj, &n) ? ToScreenRect(n) : ScreenRect{};
}

RectTransform::ScreenRect RectTransform::screenRect() const { return ScreenRectOf(*gameObject()); }

vec2 RectTransform::rectSize() const {
  LayoutNode n;
  if (!NodeOf(*gameObject(), &n)) return sizeDelta;
  // The node's rectangle leaves out local scales, so dividing by scaleFactor is enough to return
  // to canvas units.
  return (n.max - n.min) / n.scaleFactor;
}

void RectTransform::SetScreenPosition(vec2 pixels) {
  // Not under a canvas, or the outermost canvas itself, whose rectangle is the screen's: the
  // parent is then under no canvas.
  const SceneObject* parent = gameObject()->parent();
  LayoutNode p;
  if (parent && NodeOf(*parent, &p)) SetScreenPosition(pixels, p);
}

void RectTransform::SetScreenPosition(vec2 pixels, const LayoutNode& p) {
  // A scale near zero cannot be inverted, so the element stays where it is.
  if (std::fabs(p.scale.x) < kEpsilon || std::fabs(p.scale.y) < kEpsilon) return;
  // Undoes the screen mapping in reverse order: origin, turn, scale, then pivot. With parent
  // pivot, origin and anchor point at 400, scale 1, no turn and scaleFactor 2, a target of 500
  // gives an anchoredPosition of 50.
  const vec2 local = p.pivot + Rotate(-p.rotation, pixels - p.origin) / p.scale;
  anchoredPosition = (local - Anchor(p, this).anchorPoint) / p.scaleFactor;
}

vec2 RectTransform::screenPosition() const { return screenRect().pivotPoint; }

Canvas* RectTransform::canvas() const { return Canvas::RootOf(*gameObject()); }

}  // namespace eng
