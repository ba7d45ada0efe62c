#pragma once
// A named list of a scene's tunable values, so the command line can print them
// (--list-settings) and override them (--set NAME=VALUE) before the scene is built.
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class SettingType { Int, Float, Bool, String };

struct SceneSetting {
  std::string name;  // "rover.speed"
  SettingType type = SettingType::Float;
  std::string description;
  std::function<std::string()> get;
  // Parses and stores a value; false with the reason in *error, leaving the value as it was.
  std::function<bool(std::string_view value, std::string* error)> set;
};

class SceneSettings {
 public:
  static constexpr int kIntMax = std::numeric_limits<int>::max();
  static constexpr float kFloatMax = std::numeric_limits<float>::max();

  void AddInt(std::string name, int* value, std::string description, int min = -kIntMax, int max = kIntMax);
  void AddFloat(std::string name, float* value, std::string description, float min = -kFloatMax, float max = kFloatMax);
  void AddBool(std::string name, bool* value, std::string description);
  void AddString(std::string name, std::string* value, std::string description);
  // A value with its own text form (vectors, lists), stored as a string setting.
  void Add(SceneSetting setting);

  const std::vector<SceneSetting>& settings() const { return settings_; }
  const SceneSetting* Find(std::string_view name) const;

  // Applies "NAME=VALUE"; false with a message naming the problem.
  bool Apply(std::string_view assignment, std::string* error);
  // A rule between values ("a minimum not above its maximum"), checked by Check once every
  // assignment is applied, since one assignment alone may pass through a state that breaks it.
  // The rule returns "" when the values fit, else the reason naming the settings involved.
  void AddCheck(std::function<std::string()> rule);
  // The reason of every broken rule, in the order the rules were added.
  std::vector<std::string> Check() const;
  // One line per setting: "name = value  (type) description".
  std::string List() const;

  static std::string FormatFloat(float v);
  static bool ParseInt(std::string_view text, int* out);
  static bool ParseFloat(std::string_view text, float* out);
  static bool ParseBool(std::string_view text, bool* out);

 private:
  std::vector<SceneSetting> settings_;
  std::vector<std::function<std::string()>> rules_;
};

const char* SettingTypeName(SettingType type);

}  // namespace game
