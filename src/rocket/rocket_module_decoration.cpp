/*
 * Activates one randomly drawn child of the holder and leaves the others as they are, so a second
 * call could show two at once.
 */
#include "rocket/rocket_module_decoration.h"

#include "engine/log.h"
#include "engine/world.h"

namespace game {

void RocketModuleDecoration::EnableDecoration() {
  eng::SceneObject* holder = decorationsHolder.get();
  if (!holder || holder->childCount() == 0) {
    eng::log::Warning("module '" + gameObject()->name + "' has no decorations to choose from; it stays plain");
    return;
  }
  holder->GetChild(world().random().Range(0, holder->childCount()))->SetActive(true);
}

}  // namespace game
