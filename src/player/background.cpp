/*
 * Picks a background index at the start, from the settings or at random, and has LoadBackground
 * create the scenery and set the fog and sky. Update does the same for the next index on a
 * developer key, after destroying the old scenery. Both return early when there are no
 * backgrounds; LoadBackground relies on this, as it checks neither the settings nor the index.
 */
#include "player/background.h"

#include <string>

#include "core/instance.h"
#include "engine/log.h"
#include "engine/world.h"
#include "player/camera_controller.h"

namespace game {

int Background::BackgroundCount() const {
  return backgroundSettings ? static_cast<int>(backgroundSettings->backgrounds.size()) : 0;
}

void Background::Start() {
  const int count = BackgroundCount();
  if (count == 0) {
    eng::log::Warning("Background has no backgrounds to choose from; the scene keeps its own look");
    return;
  }
  bgIndex = backgroundSettings->bgIndex;
  if (backgroundSettings->randomizeBG) {
    // The upper bound is left out of the draw: 4 backgrounds give 0 to 3.
    bgIndex = world().random().Range(0, count);
  } else if (bgIndex < 0 || bgIndex >= count) {
    // With 5 backgrounds, index -2 becomes 0 and index 9 becomes 4.
    const int clamped = bgIndex < 0 ? 0 : count - 1;
    eng::log::Warning("background index " + std::to_string(bgIndex) + " is outside the " + std::to_string(count) +
                      " backgrounds; using " + std::to_string(clamped));
    bgIndex = clamped;
  }
  LoadBackground(bgIndex);
}

void Background::Update() {
  const int count = BackgroundCount();
  if (count == 0 || !world().input().GetDeveloperKeyDown("l")) return;
  bgIndex = bgIndex + 1 >= count ? 0 : bgIndex + 1;
  if (currentBackgroundReference) world().Destroy(currentBackgroundReference.get());
  // Emptied here because LoadBackground sets the reference only when the next background has a
  // scenery template.
  currentBackgroundReference.reset();
  LoadBackground(bgIndex);
}

void Background::LoadBackground(int index) {
  const BGSetup& setup = backgroundSettings->backgrounds[index];
  if (setup.environment) {
    eng::SceneObject* scenery =
        world().Instantiate(setup.environment, eng::vec3(0), eng::quat(1, 0, 0, 0), gameObject());
    currentBackgroundReference = scenery;
    if (scenery) scenery->SetActive(true);
  } else {
    eng::log::Warning("background " + std::to_string(index) + " has no scenery template; only fog and sky are set");
  }
  eng::RenderSettings& render = world().renderSettings();
  render.fog = setup.enableFog;
  render.fogColor = setup.fogColor;
  render.fogStart = setup.fogStart;
  render.fogEnd = setup.fogEnd;
  if (CameraController* cameras = Instance<CameraController>("the sky keeps its colour"))
    cameras->SetGradient(setup.backgroundColor);
}

}  // namespace game
