/*
 * Turns the object trees under the canvases into a draw list and a pointer hit list, and turns
 * mouse presses into button clicks. Both lists come from walks that hand a layout node from parent
 * to child, one in draw order and one in reverse. The hit list is kept in mutable members together
 * with a record of its inputs; each query goes through HitList, which compares the record and lays
 * out again on a difference. EarlyUpdate carries the pressed button from the press to the release
 * in pressed_.
 */
#include "engine/ui_system.h"

#include <algorithm>
#include <cstring>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/world.h"

namespace eng {

namespace {

// The screen rectangle is worked out at the first shown graphic and shared by the object's others.
// An object without graphics still passes its node on, since its children are laid out from it.
void CollectUnder(Canvas* canvas, const SceneObject& obj, const RectTransform::LayoutNode& node,
                  std::vector<UIDrawItem>& out) {
  bool haveRect = false;
  RectTransform::ScreenRect rect;
  for (const auto& c : obj.components()) {
    // The static_cast below relies on this type bit.
    if (!(c->hooks() & kTypeGraphic)) continue;
    auto* g = static_cast<Graphic*>(c.get());
    if (!g->isActiveAndEnabled()) continue;
    if (!haveRect) {
      rect = RectTransform::ToScreenRect(node);
      haveRect = true;
    }
    out.push_back({canvas, g, rect});
  }
  for (const auto& child : obj.children())
    if (child->activeInHierarchy()) CollectUnder(canvas, *child, RectTransform::ChildNode(node, *child), out);
}

// The nearest live button on the graphic's object or above it, within its canvas.
Button* ButtonFor(const Graphic& g, const Canvas& canvas) {
  for (const SceneObject* o = g.gameObject(); o; o = o->parent()) {
    // A disabled button is passed over and the search goes on upwards. interactable is not looked
    // at, so a button that is not interactable still takes the press instead of letting it through
    // to a button above it.
    if (Button* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    // Tested after the lookup, so a button on the canvas's own object still counts.
    if (o == canvas.gameObject()) break;
  }
  return nullptr;
}

}  // namespace

UISystem::UISystem(World& world) : world_(world) {
  world_.ForEachObject(
      [this](SceneObject& o) {
        for (Canvas* c : o.GetComponents<Canvas>())
          if (c->isActiveAndEnabled()) Register(c);
      },
      false);
}

void UISystem::Register(Canvas* canvas) {
  // Registering twice changes nothing and leaves the version alone, so it forces no new layout.
  for (const auto& c : canvases_)
    if (c == canvas) return;
  canvases_.emplace_back(canvas);
  ++canvasesVersion_;
}

void UISystem::Unregister(Canvas* canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == canvas; });
  ++canvasesVersion_;
}

std::vector<Canvas*> UISystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    // A canvas nested in another is left out, because it is reached by the walk from the outer
    // one.
    if (c && c->isActiveAndEnabled() && Canvas::RootOf(*c->gameObject()) == c) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->creationSeq() < b->creationSeq();
  });
  return out;
}

void UISystem::CollectDrawList(std::vector<UIDrawItem>& out) const {
  out.clear();
  for (Canvas* c : RootCanvases()) CollectUnder(c, *c->gameObject(), RectTransform::RootNode(*c), out);
}

UISystem::HitKey UISystem::CurrentHitKey() const {
  return {canvasesVersion_, world_.input().screenWidth(), world_.input().screenHeight()};
}

// Everything RootCanvases and RootNode read from the canvas.
UISystem::CanvasInput UISystem::CanvasInputOf(const Canvas* c) {
  // A destroyed canvas gives the default record, which differs from the one taken while it lived,
  // so its end forces a new layout.
  if (!c) return {};
  return {c,
          c->gameObject()->activityEpoch(),
          c->isActiveAndEnabled(),
          Canvas::RootOf(*c->gameObject()) == c,
          c->isWorldSpace(),
          c->sortingOrder,
          c->referenceResolution,
          c->matchWidthOrHeight};
}

UISystem::LayoutInput UISystem::LayoutInputOf(const SceneObject& obj) {
  LayoutInput in{&obj, obj.GetComponent<RectTransform>()};
  const vec2 scale(obj.localScale());
  const quat rotation = obj.localRotation();
  // The copies below count on these sizes: scale fills word 0, rotation words 1 and 2, and the
  // five rectangle fields words 3 to 7. Without a RectTransform those five stay zero.
  static_assert(sizeof scale == 8 && sizeof rotation == 16);
  std::memcpy(&in.bits[0], &scale, 8);
  std::memcpy(&in.bits[1], &rotation, 16);
  if (const RectTransform* rt = in.rect) {
    std::memcpy(&in.bits[3], &rt->anchorMin, 8);
    std::memcpy(&in.bits[4], &rt->anchorMax, 8);
    std::memcpy(&in.bits[5], &rt->pivot, 8);
    std::memcpy(&in.bits[6], &rt->anchoredPosition, 8);
    std::memcpy(&in.bits[7], &rt->sizeDelta, 8);
  }
  return in;
}

// The canvases come first: the objects recorded below are alive as long as their canvas's
// epoch has not changed.
bool UISystem::HitInputsUnchanged() const {
  // A count of 0 means nothing was ever laid out. The size test also keeps the index into
  // canvasInputs_ in range below.
  if (hitListLayouts_ == 0 || CurrentHitKey() != hitKey_ || canvases_.size() != canvasInputs_.size()) return false;
  for (std::size_t i = 0; i < canvases_.size(); ++i)
    if (!(CanvasInputOf(canvases_[i].get()) == canvasInputs_[i])) return false;
  for (const LayoutInput& recorded : layoutInputs_)
    if (!(LayoutInputOf(*recorded.object) == recorded)) return false;
  // Only a flag switched on needs a new layout, as that graphic is not in the list; one switched
  // off is noticed by GraphicAt.
  for (const Ref<Graphic>& ref : shownNotTargets_)
    if (const Graphic* g = ref.get(); !g || g->raycastTarget) return false;
  return true;
}

const std::vector<UISystem::HitTarget>& UISystem::HitList() const {
  if (!HitInputsUnchanged()) LayOutHitList();
  return hitList_;
}

void UISystem::LayOutHitList() const {
  ++hitListLayouts_;
  hitKey_ = CurrentHitKey();
  canvasInputs_.clear();
  // Every registered canvas is recorded, also those that are off or nested, so that one of them
  // becoming live or outermost is noticed. The order matches canvases_, which HitInputsUnchanged
  // relies on.
  for (const auto& ref : canvases_) canvasInputs_.push_back(CanvasInputOf(ref.get()));
  hitList_.clear();
  layoutInputs_.clear();
  shownNotTargets_.clear();
  const std::vector<Canvas*> roots = RootCanvases();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (!(*it)->isWorldSpace()) CollectHitTargets(*(*it)->gameObject(), RectTransform::RootNode(**it));
}

// Lays out the shown graphics under `obj`, topmost first (the reverse of the draw order), and
// records what the layout read from each object on the way down to one that takes the pointer.
// True when the subtree holds such a graphic.
bool UISystem::CollectHitTargets(const SceneObject& obj, const RectTransform::LayoutNode& node) const {
  bool targets = false;
  const auto& children = obj.children();
  // Children come before the object's own graphics because they are drawn over them: graphics g1
  // and g2 with a child c are drawn g1, g2, c and tested c, g2, g1.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const SceneObject& child = **it;
    if (child.activeInHierarchy() && CollectHitTargets(child, RectTransform::ChildNode(node, child))) {
      layoutInputs_.push_back(LayoutInputOf(child));
      targets = true;
    }
  }
  const auto& components = obj.components();
  bool haveRect = false;
  RectTransform::ScreenRect rect;
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    if (!((*it)->hooks() & kTypeGraphic)) continue;
    auto* g = static_cast<Graphic*>(it->get());
    if (!g->isActiveAndEnabled()) continue;
    if (!g->raycastTarget) {
      shownNotTargets_.emplace_back(g);
      continue;
    }
    if (!haveRect) {
      rect = RectTransform::ToScreenRect(node);
      haveRect = true;
    }
    hitList_.push_back({g, rect});
    targets = true;
  }
  return targets;
}

Graphic* UISystem::GraphicAt(vec2 p) const {
  for (const HitTarget& t : HitList()) {
    Graphic* g = t.graphic.get();
    // A listed graphic that was switched off since the layout is passed over here, and the next
    // one beneath it is hit.
    if (g && g->raycastTarget && g->isActiveAndEnabled() && t.rect.Contains(p)) return g;
  }
  return nullptr;
}

Button* UISystem::ButtonAt(vec2 p) const {
  // Only the topmost graphic counts: one with no button on or above it blocks the buttons it
  // covers.
  const Graphic* g = GraphicAt(p);
  return g ? ButtonFor(*g, *Canvas::RootOf(*g->gameObject())) : nullptr;
}

bool UISystem::IsPointOverUI(vec2 p) const { return GraphicAt(p) != nullptr; }

bool UISystem::IsPointerOverUI(int pointerId) const {
  const Input& in = world_.input();
  if (pointerId < 0) return IsPointOverUI(in.mousePosition());
  for (int i = 0; i < in.touchCount(); ++i)
    if (in.GetTouch(i).fingerId == pointerId) return IsPointOverUI(in.GetTouch(i).position);
  return false;
}

void UISystem::EarlyUpdate(float /*dt*/, float /*realDt*/) {
  const Input& in = world_.input();
  const vec2 p = in.mousePosition();
  if (in.GetMouseButtonDown()) {
    // A new press while an older one is still held drops the older button's pressed look.
    if (Button* old = pressed_.get()) old->pressed_ = false;
    Button* b = ButtonAt(p);
    pressed_ = b && b->interactable ? b : nullptr;
  }
  Button* held = pressed_.get();
  if (!held) return;
  // A button that is no longer down without a release being reported ends the press without a
  // click. Press and release within one frame fall through to here and click at once.
  if (in.GetMouseButtonUp() || !in.GetMouseButton()) {
    const bool over = ButtonAt(p) == held;
    held->pressed_ = false;
    // The press is cleared before the callback, and held is not touched after it, so the callback
    // may destroy the button.
    pressed_.reset();
    if (in.GetMouseButtonUp() && over && held->interactable) held->onClick.Invoke();
    return;
  }
  // Sliding off the button lifts it and sliding back presses it again, as long as the pointer
  // stays down.
  held->pressed_ = ButtonAt(p) == held;
}

void UISystem::OnSceneUnloaded() {
  // The version need not change: the shorter list already fails the size test in
  // HitInputsUnchanged.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  pressed_.reset();
}

}  // namespace eng
