/*
 * Keeps flags and triggers in two lists that are searched by name. An entry is added the first
 * time its name is set and stays from then on, while reading an unknown name adds nothing.
 * Triggers hold a pending mark, which ConsumeTrigger clears, beside a running count, which it
 * leaves alone.
 */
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

Animator::TriggerState* Animator::FindTrigger(std::string_view name) {
  for (TriggerState& t : triggers_)
    if (t.name == name) return &t;
  return nullptr;
}

const Animator::TriggerState* Animator::FindTrigger(std::string_view name) const {
  for (const TriggerState& t : triggers_)
    if (t.name == name) return &t;
  return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
  TriggerState* t = FindTrigger(name);
  // The pointer into triggers_ is used at once, because a later insertion may move the elements.
  if (!t) t = &triggers_.emplace_back(TriggerState{std::string(name)});
  t->set = true;
  ++t->count;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  TriggerState* t = FindTrigger(name);
  // A name never set and a trigger already consumed give the same answer.
  if (!t || !t->set) return false;
  t->set = false;
  return true;
}

int Animator::TriggerCount(std::string_view name) const {
  const TriggerState* t = FindTrigger(name);
  return t ? t->count : 0;
}

}  // namespace eng
