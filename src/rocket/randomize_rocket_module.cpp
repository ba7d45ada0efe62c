#include "rocket/randomize_rocket_module.h"

#include "engine/log.h"
#include "engine/world.h"
#include "resources/scale_resource.h"

namespace game {

void RandomizeRocketModule::RandomizeHeight() {
  eng::log::Info("Randomize Module Height");
  moduleGFX = gameObject()->GetChild(0);
  auto* scale = gameObject()->GetComponent<ScaleResource>();
  if (!moduleGFX || !scale) {
    eng::log::Warning("module '" + gameObject()->name + "' has no " + (scale ? "visual" : "ScaleResource") +
                      "; its height is not drawn");
    return;
  }
  const float h = world().random().Range(minHieght, maxHeight);
  // Width and depth stay the module's own: in a pile its visual is shrunk to the pile's item size.
  scale->SetDefaultScale(eng::vec3(scale->defaultScale.x, h, scale->defaultScale.z));
}

}  // namespace game
