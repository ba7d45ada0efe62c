#pragma once
// The renderers' walk over the scene: every component of every active object, parents before
// children, in the hierarchy's order (which decides, say, the sky that is drawn when there are
// two). One walk a frame serves every renderer that needs one.
#include "engine/world.h"

namespace app {

template <class Fn>
void ForEachActiveComponent(const eng::SceneObject& obj, Fn&& fn) {
  if (!obj.activeInHierarchy()) return;
  for (const auto& comp : obj.components()) fn(obj, *comp);
  for (const auto& child : obj.children()) ForEachActiveComponent(*child, fn);
}

template <class Fn>
void ForEachActiveComponent(const eng::World& world, Fn&& fn) {
  for (const auto& root : world.roots()) ForEachActiveComponent(*root, fn);
}

}  // namespace app
