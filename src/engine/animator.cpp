#include "engine/animator.h"

namespace eng {

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [flag, on] : flags_)
    if (flag == name) {
      on = value;
      return;
    }
  flags_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [flag, on] : flags_)
    if (flag == name) return on;
  return false;
}

}  // namespace eng
