/*
 * Sets the icon once at start and refreshes the counter afterwards, skipping whichever reference
 * is unset.
 */
#include "resources/stock_ui.h"

#include <string>

namespace game {

void StockUI::Start() {
  if (stockIcon) stockIcon->sprite = stockItemIcon;
}

void StockUI::FixedUpdate() {
  if (stock && stockCountText) stockCountText->text = stock->IsFull() ? Stock::kFullCounterText : std::to_string(stock->GetCount());
}

}  // namespace game
