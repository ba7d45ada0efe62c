#pragma once
// A shop whose bought levels are saved with the buildings: the upgrade shop and the alien shop.
// BuildingManager saves it on every save, loads it only while the shop stands, and resets it
// with all progress.
#include "engine/component.h"

namespace game {

class SavedShop : public eng::Component {
 public:
  virtual void Save() = 0;
  virtual void Load() = 0;
  virtual void ResetProgress() = 0;
};

}  // namespace game
