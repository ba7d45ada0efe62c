#pragma once
// One input of a generator: how many units of which pile one product consumes.
#include "core/resource_type.h"
#include "engine/ref.h"
#include "resources/stock.h"

namespace game {

struct RequiredResource {
  ResourceType type = ResourceType::Coal;  // descriptive; production reads amount and fromStock
  int amount = 0;                          // units consumed per produced item
  eng::Ref<Stock> fromStock;               // the generator's pile of this input
};

}  // namespace game
