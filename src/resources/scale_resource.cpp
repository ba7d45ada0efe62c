#include "resources/scale_resource.h"

#include "engine/log.h"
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

void ScaleResource::ScaleTo(eng::vec3 size) { currentScale = size; }

void ScaleResource::ScaleTo(float factor) { ScaleTo(defaultScale * factor); }

void ScaleResource::ScaleToStock(const Stock& stock) { ScaleTo(stock.ItemScale()); }

void ScaleResource::ScaleToDefault() {}

}  // namespace game
