#include "player/pointer_over_interface.h"

#include "engine/ui_system.h"
#include "engine/world.h"

namespace game {

bool IsPointerOverInterface(eng::World& world) {
  const eng::UISystem* ui = world.GetSystem<eng::UISystem>();
  if (!ui) return false;
  const eng::Input& input = world.input();
  // Finger ids are whatever the device hands out, so the first touch is asked for by its own id.
  if (input.touchCount() > 0) return ui->IsPointerOverUI(input.GetTouch(0).fingerId);
  return ui->IsPointerOverUI(-1);
}

}  // namespace game
