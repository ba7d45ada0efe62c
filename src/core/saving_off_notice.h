#pragma once
// On the notice that saves are kept in memory only: hides it as soon as the store takes saves
// again (a read-only folder made writable), so it never claims what is no longer true.
#include "engine/component.h"

namespace game {

class SavingOffNotice final : public eng::Component {
 public:
  void Update() override;
};

}  // namespace game
