#pragma once
// The animation state of an object as named boolean flags ("Run", "Mine"). Behaviour sets them;
// the renderer, or a procedural animation, reads them. A flag never set reads false.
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

 private:
  std::vector<std::pair<std::string, bool>> flags_;  // a few flags: a list beats a map
};

}  // namespace eng
