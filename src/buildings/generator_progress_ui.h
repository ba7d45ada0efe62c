#pragma once
// A generator's progress bar.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace game {

class GeneratorProgressUI final : public eng::Component {
 public:
  eng::Ref<eng::Image> progressBar;  // its fill amount shows the current item's progress

  // progress: 0 (just begun) .. 1 (done); values outside are clamped.
  void RefreshUI(float progress);
};

}  // namespace game
