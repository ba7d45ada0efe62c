#pragma once
// Reports the module generator's input counts to the tutorial, which waits for enough batteries
// and iron in the generator. The scene binds RefreshTutorialUI to the two piles' count changes.
#include "engine/component.h"
#include "engine/ref.h"
#include "resources/stock.h"

namespace game {

class ModuleGeneratorTutorial final : public eng::Component {
 public:
  eng::Ref<Stock> batteryStock;
  eng::Ref<Stock> ironStock;

  void RefreshTutorialUI();
};

}  // namespace game
