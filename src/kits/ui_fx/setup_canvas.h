#pragma once
// Binds a canvas to the interface camera when the scene starts: the canvas is drawn in screen
// space through the camera of the object tagged `uiCamTag`.
#include <string>

#include "engine/canvas.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class SetupCanvas final : public eng::Component {
 public:
  eng::Ref<eng::Canvas> canvas;
  std::string uiCamTag = "UI Cam";

  void Start() override;
};

}  // namespace game
