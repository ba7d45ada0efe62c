#pragma once
// Varies the background pieces under this object on the first frame: each direct child is moved
// by a random offset, turned about its own vertical axis by 0 to 360 degrees and given random
// x and z scales (its y scale stays).
//
// Scene wiring: on the parent of the background pieces.
#include "engine/component.h"

namespace game {

class RandomizeBackgroundElements final : public eng::Component {
 public:
  float minScale = 1;
  float maxScale = 1;
  float minNoiseX = 0;
  float maxNoiseX = 0;
  float minNoiseY = 0;
  float maxNoiseY = 0;
  float minNoiseZ = 0;
  float maxNoiseZ = 0;

  void Start() override;
};

}  // namespace game
