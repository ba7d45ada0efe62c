#pragma once
// Finds a manager through its static instance. A missing manager gives null and one warning per
// class and scene load, "no <class> in the scene; <what>", so a caller checks the pointer and
// goes on:
//
//   if (UIManager* ui = Instance<UIManager>("the resource counters are not shown"))
//     ui->SetResourceAmount(type, amount);
#include <string>
#include <string_view>

#include "engine/log.h"

namespace game {

namespace instance_detail {

// The class name without its namespace, from the compiler's name of this function.
template <class T>
constexpr std::string_view ClassName() {
  const std::string_view f = __PRETTY_FUNCTION__;  // "... [with T = game::UIManager; ...]" or "[T = game::UIManager]"
  const std::size_t start = f.find("T = ") + 4;
  const std::string_view name = f.substr(start, f.find_first_of(";]", start) - start);
  const std::size_t colon = name.rfind("::");
  return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

// One address per class: the key of its warning.
template <class T>
inline constexpr char kWarningKey = 0;

}  // namespace instance_detail

template <class T>
T* Instance(std::string_view what) {
  T* found = nullptr;
  if constexpr (requires { T::instnace; })
    found = T::instnace;
  else
    found = T::instance;
  if (!found)
    eng::log::WarningOnce(&instance_detail::kWarningKey<T>, "no " + std::string(instance_detail::ClassName<T>()) +
                                                                " in the scene; " + std::string(what));
  return found;
}

}  // namespace game
