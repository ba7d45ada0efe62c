#pragma once
// The numbers of a gate whose two sides both add.
namespace game {

struct AdditionRow {
  int addLeft = 0;
  int addRight = 0;
};

}  // namespace game
