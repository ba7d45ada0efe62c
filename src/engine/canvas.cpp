/*
 * Computes the scale and position mapping of an interface root and finds the root that rules an
 * element. Enabling and disabling keep the canvas listed with the UISystem, if the world has one.
 */
#include "engine/canvas.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace eng {

float Canvas::scaleFactor() const {
  if (isWorldSpace()) return 1;
  const Input& in = world().input();
  const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
  // The logarithms below need positive ratios, so an empty screen or reference falls back to 1.
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float m = Clamp01(matchWidthOrHeight);
  // A 1080x960 screen against 540x960 gives logs 1 and 0: match 0 scales by 2, match 1 by 1, and
  // 0.5 by about 1.41.
  const float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * m);
}

vec3 Canvas::CanvasToWorld(vec2 canvasPoint) const { return gameObject()->TransformPoint(vec3(canvasPoint, 0)); }

Canvas* Canvas::RootOf(const SceneObject& obj) {
  Canvas* root = nullptr;
  // The walk goes on past the first canvas found, so the outermost one wins.
  for (const SceneObject* o = &obj; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::OnEnable() {
  if (UISystem* ui = world().GetSystem<UISystem>()) ui->Register(this);
}

void Canvas::OnDisable() {
  if (UISystem* ui = world().GetSystem<UISystem>()) ui->Unregister(this);
}

}  // namespace eng
