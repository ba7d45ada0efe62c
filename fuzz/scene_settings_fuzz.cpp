// Lines of NAME=VALUE as --set gives them to the planet scene's settings: a refused value leaves
// the setting as it was, an accepted one prints as a value that sets it to the same again, and
// the rules between values and the listing take whatever was set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "scenes/planet_tuning.h"
#include "scenes/scene_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::PlanetTuning tuning;
  game::SceneSettings settings;
  tuning.Register(settings);
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view assignment = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    const std::size_t eq = assignment.find('=');
    const game::SceneSetting* setting = eq == std::string_view::npos ? nullptr : settings.Find(assignment.substr(0, eq));
    const std::string before = setting ? setting->get() : std::string();
    std::string error;
    const bool applied = settings.Apply(assignment, &error);
    fuzz::Check(applied == error.empty(), "Apply's result and its message disagree");
    if (!setting) {
      fuzz::Check(!applied, "an assignment to no known setting was applied");
      continue;
    }
    const std::string after = setting->get();
    if (!applied) {
      fuzz::Check(after == before, setting->name + " changed on a refused value: " + error);
      continue;
    }
    fuzz::Check(settings.Apply(setting->name + "=" + after, &error), setting->name + " refuses its own value " + after + ": " + error);
    fuzz::Check(setting->get() == after, setting->name + " set to its own value " + after + " prints " + setting->get());
  }
  settings.Check();
  settings.List();
  return 0;
}
