#pragma once
// Which resource an item is.
#include "core/resource_type.h"
#include "engine/component.h"

namespace game {

class ResourceStored final : public eng::Component {
 public:
  ResourceType type = ResourceType::Coal;

  ResourceType GetType() const { return type; }
};

}  // namespace game
