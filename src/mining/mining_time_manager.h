#pragma once
// The mining speeds of the rover and of the aliens: progress per second of contact.
#include "engine/component.h"

namespace game {

class MiningTimeManager final : public eng::Component {
 public:
  static MiningTimeManager* instance;

  float miningSpeed = 1.818182f;  // rover; not 20/11 exactly
  float alienMiningSpeed = 0.5f;

  void Awake() override;
  void OnDestroy() override;

  float MiningSpeed() const { return miningSpeed; }
  float AlienMiningSpeed() const { return alienMiningSpeed; }
  // The drill upgrade's value.
  void SetMiningSpeed(float newMiningSpeed) { miningSpeed = newMiningSpeed; }
  // The alien upgrade's value.
  void SetAlienMiningSpeed(float newAlienMiningSpeed) { alienMiningSpeed = newAlienMiningSpeed; }
};

}  // namespace game
