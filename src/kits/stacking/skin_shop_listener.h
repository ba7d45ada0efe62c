#pragma once
// Refreshes the skin shop each time its panel opens.
//
// Scene wiring: on the skin shop panel. Needs SkinManager.
#include "engine/component.h"

namespace game {

class SkinShopListener final : public eng::Component {
 public:
  void OnEnable() override;
};

}  // namespace game
