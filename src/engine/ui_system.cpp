#include "engine/ui_system.h"

#include <algorithm>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/world.h"

namespace eng {

namespace {

void CollectUnder(Canvas* canvas, const SceneObject& obj, const RectTransform::LayoutNode& node,
                  std::vector<UIDrawItem>& out) {
  bool haveRect = false;
  RectTransform::ScreenRect rect;
  for (const auto& c : obj.components()) {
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

// The shown graphics under `obj`, topmost first: the reverse of the draw order.
void CollectHitTargets(const SceneObject& obj, const RectTransform::LayoutNode& node, std::vector<UIDrawItem>& out) {
  const auto& children = obj.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->activeInHierarchy()) CollectHitTargets(**it, RectTransform::ChildNode(node, **it), out);
  const auto& components = obj.components();
  bool haveRect = false;
  RectTransform::ScreenRect rect;
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    if (!((*it)->hooks() & kTypeGraphic)) continue;
    auto* g = static_cast<Graphic*>(it->get());
    if (!g->isActiveAndEnabled()) continue;
    if (!haveRect) {
      rect = RectTransform::ToScreenRect(node);
      haveRect = true;
    }
    out.push_back({nullptr, g, rect});
  }
}

// The nearest live button on the graphic's object or above it, within its canvas.
Button* ButtonFor(const Graphic& g, const Canvas& canvas) {
  for (const SceneObject* o = g.gameObject(); o; o = o->parent()) {
    if (Button* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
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
  HitKey key{world_.time().frameCount, canvasesVersion_, 0, world_.input().screenWidth(), world_.input().screenHeight()};
  for (const auto& ref : canvases_)
    if (const Canvas* c = ref.get()) key.epochs += c->gameObject()->activityEpoch();
  return key;
}

const std::vector<UISystem::HitTarget>& UISystem::HitList() const {
  const HitKey key = CurrentHitKey();
  if (key == hitKey_) return hitList_;
  hitKey_ = key;
  hitList_.clear();
  std::vector<UIDrawItem> shown;
  const std::vector<Canvas*> roots = RootCanvases();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (!(*it)->isWorldSpace()) CollectHitTargets(*(*it)->gameObject(), RectTransform::RootNode(**it), shown);
  hitList_.reserve(shown.size());
  for (const UIDrawItem& item : shown) hitList_.push_back({item.graphic, item.rect});
  return hitList_;
}

Graphic* UISystem::GraphicAt(vec2 p) const {
  for (const HitTarget& t : HitList()) {
    Graphic* g = t.graphic.get();
    if (g && g->raycastTarget && g->isActiveAndEnabled() && t.rect.Contains(p)) return g;
  }
  return nullptr;
}

Button* UISystem::ButtonAt(vec2 p) const {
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
    if (Button* old = pressed_.get()) old->pressed_ = false;
    Button* b = ButtonAt(p);
    pressed_ = b && b->interactable ? b : nullptr;
  }
  Button* held = pressed_.get();
  if (!held) return;
  if (in.GetMouseButtonUp() || !in.GetMouseButton()) {
    const bool over = ButtonAt(p) == held;
    held->pressed_ = false;
    pressed_.reset();
    if (in.GetMouseButtonUp() && over && held->interactable) held->onClick.Invoke();
    return;
  }
  held->pressed_ = ButtonAt(p) == held;
}

void UISystem::OnSceneUnloaded() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  pressed_.reset();
}

}  // namespace eng
