#pragma once
// Shows a pile's item count, or "MAX" when it is full, rewritten in every physics step.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "resources/stock.h"

namespace game {

class StockUI final : public eng::Component {
 public:
  eng::Ref<Stock> stock;
  std::string stockItemIcon;  // sprite name
  eng::Ref<eng::Image> stockIcon;
  eng::Ref<eng::Text> stockCountText;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
