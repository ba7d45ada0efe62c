#pragma once
// The animation state of an object as named boolean flags ("Run", "Mine") and triggers ("Show",
// "Open"). Behaviour sets them; the renderer, or a procedural animation, reads them. A flag never
// set reads false. A trigger stays set until the animation that reacts to it consumes it, so a
// trigger set twice before it is read plays once.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace eng {

class Animator final : public Component {
 public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  void SetTrigger(std::string_view name);
  // True once per setting: the animation that plays on the trigger calls this.
  bool ConsumeTrigger(std::string_view name);
  // How often the trigger was set in all, consumed or not.
  int TriggerCount(std::string_view name) const;

 private:
  struct TriggerState {
    std::string name;
    bool set = false;
    int count = 0;
  };
  TriggerState* FindTrigger(std::string_view name);
  const TriggerState* FindTrigger(std::string_view name) const;

  std::vector<std::pair<std::string, bool>> flags_;  // a few flags: a list beats a map
  std::vector<TriggerState> triggers_;
};

}  // namespace eng
