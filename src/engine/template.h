#pragma once
// Templates are named factories: "create a copy of the template" runs the factory on a fresh
// root object. Awake of every component it adds runs after the factory returns, inside the
// instantiating call.
#include <functional>
#include <string>
#include <utility>

namespace eng {

class SceneObject;

class Template {
 public:
  using Factory = std::function<void(SceneObject& root)>;
  Template() = default;
  Template(std::string name, Factory build) : name_(std::move(name)), build_(std::move(build)) {}

  explicit operator bool() const { return static_cast<bool>(build_); }
  const std::string& name() const { return name_; }
  void Build(SceneObject& root) const { build_(root); }

 private:
  std::string name_;
  Factory build_;
};

}  // namespace eng
