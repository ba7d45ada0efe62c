#pragma once
// Plays a named sound when an observer list it is bound to fires.
#include <string>

#include "engine/component.h"

namespace game {

class TriggerSound final : public eng::Component {
 public:
  std::string soundName;

  void Play();
};

}  // namespace game
