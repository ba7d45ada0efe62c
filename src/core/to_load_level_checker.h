#pragma once
// Carries a chosen level index across a scene reload. The first instance survives scene loads;
// a later copy destroys its own object when created.
#include "engine/component.h"

namespace game {

class ToLoadLevelChecker final : public eng::Component {
 public:
  static ToLoadLevelChecker* instance;

  bool loadLevelSet = false;
  int toLoad = 0;  // 0-based level index

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
