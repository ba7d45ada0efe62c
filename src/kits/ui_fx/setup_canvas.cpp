/*
 * Looks up the camera by tag and switches the canvas over only when both exist.
 */
#include "kits/ui_fx/setup_canvas.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void SetupCanvas::Start() {
  const eng::SceneObject* tagged = world().FindWithTag(uiCamTag);
  eng::Camera* camera = tagged ? tagged->GetComponent<eng::Camera>() : nullptr;
  // A tagged object without a Camera counts as no camera; if both are missing, the message names
  // the canvas.
  if (!canvas || !camera) {
    eng::log::Warning(std::string("SetupCanvas found ") + (canvas ? "no camera tagged '" + uiCamTag + "'" : "no canvas") +
                      "; the canvas is drawn as it was set up");
    return;
  }
  canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
}

}  // namespace game
