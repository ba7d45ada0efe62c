#pragma once
// Fills the two sides of a gate from one of two option lists: the path's when its detector finds
// the track ahead, the shortcut's when it does not.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "kits/runner/detector.h"
#include "kits/runner/multiplier.h"
#include "kits/runner/multiplier_option.h"

namespace game {

class AdaptMultiplier final : public eng::Component {
 public:
  std::vector<MultiplierOption> onPathOptions, shortcutOptions;  // an empty list leaves the sides as they are
  eng::Ref<Detector> pathDetector;
  eng::Ref<Multiplier> side1, side2;

  // Waits one frame, so the detector has looked once.
  void Start() override;

 private:
  void Choose();
};

}  // namespace game
