#pragma once
// The renderers' pass over what the scene draws: the world's list of live drawn components
// (meshes, particles, trails, sky, stars), in creation order, which decides, say, the sky that
// is drawn when there are two. One pass a frame serves every renderer that needs one.
#include "engine/world.h"

namespace app {

template <class Fn>
void ForEachDrawnComponent(const eng::World& world, Fn&& fn) {
  for (const eng::Component* c : world.drawnComponents())
    if (c) fn(*c->gameObject(), *c);
}

}  // namespace app
