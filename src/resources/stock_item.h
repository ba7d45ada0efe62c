#pragma once
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

// One slot of a pile.
struct StockItem {
  eng::Ref<eng::SceneObject> resource;  // the item in this slot, or none
  eng::vec3 reservedPosition{0};        // the slot's centre in the pile's local frame
};

}  // namespace game
