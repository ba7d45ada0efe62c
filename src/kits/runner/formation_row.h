#pragma once
// One row of a crowd formation: its followers and their places behind the leader.
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace game {

class FormationEntity;

struct FormationRow {
  int length = 0;                                 // followers in the row
  std::vector<eng::vec3> positions;               // offset of each place from the leader: x across, y up
  std::vector<eng::Ref<FormationEntity>> entityRow;  // the followers of the row
  float zOffset = 0;                              // row r stands -gapZ * r behind the leader
};

}  // namespace game
