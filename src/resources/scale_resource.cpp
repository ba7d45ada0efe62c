/*
 * Each size change ends in Tween, which keeps one tween handle per item and replaces the running
 * tween. Awake must have found the visual first; without it the calls change no visual.
 */
#include "resources/scale_resource.h"

#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "resources/stock.h"

namespace game {

void ScaleResource::Awake() {
  gfx = gameObject()->GetChild(0);
  if (gfx)
    defaultScale = gfx->localScale();
  else
    eng::log::Warning("item '" + gameObject()->name + "' has no visual child to scale");
  currentScale = defaultScale;
}

void ScaleResource::Tween(eng::vec3 size, bool realtime) {
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!gfx || !tweens) {
    if (gfx) eng::log::Warning("no tween system; item '" + gameObject()->name + "' keeps its size");
    return;
  }
  // The newest size wins; an earlier tween must not finish on top of it.
  scaleTween_.Kill();
  scaleTween_ = tweens->Scale(gfx.get(), size, scalingTime).SetEase(scalingEase).SetRealtime(realtime);
}

void ScaleResource::ScaleTo(eng::vec3 size) {
  // Recorded before the tween starts, so GetCurrentScale gives the target and not a size in
  // between.
  currentScale = size;
  Tween(size, true);
}

// Relative to defaultScale, not to the present size: asking for 1.5 twice still gives 1.5, not
// 2.25.
void ScaleResource::ScaleTo(float factor) { ScaleTo(defaultScale * factor); }

void ScaleResource::ScaleToStock(const Stock& stock) { ScaleTo(stock.ItemScale()); }

void ScaleResource::ScaleToDefault() { Tween(defaultScale, false); }

}  // namespace game
