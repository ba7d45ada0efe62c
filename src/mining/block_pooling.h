#pragma once
// One pooled break-apart visual: each use stops its pieces, puts them back where they were at its
// first use at `defaultScale`, starts the break-apart and switches the visual off `resetTime`
// seconds of real time later. A visual taken again while still playing starts over; the earlier switch-off
// still runs.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "mining/destructible_block.h"

namespace game {

class BlockPooling final : public eng::Component {
 public:
  eng::Ref<DestructibleBlock> destructibleBlock;  // the one on this object, taken when created
  std::vector<eng::vec3> partPositions;           // local, recorded at the first use
  std::vector<eng::quat> partRotations;
  bool recorded = false;
  float resetTime = 2;       // seconds of real time
  float defaultScale = 100;  // uniform local scale given back to every piece

  // Starts one break-apart of this visual.
  void Enabled();

  void Awake() override;
};

}  // namespace game
