#pragma once
// The chance that a part mined by the rover drops a bonus crystal.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/template.h"

namespace game {

class BonusManager final : public eng::Component {
 public:
  static BonusManager* instance;

  eng::Template crystalTemplate;
  eng::vec3 blockPositionOffset{0};  // from the mined part's world position
  int chanceForBonusCrystal = 0;     // percent

  void Awake() override;
  void OnDestroy() override;

  // Rolls for a crystal at a mined part's world position.
  void BlockMined(eng::vec3 blockPos);
};

}  // namespace game
