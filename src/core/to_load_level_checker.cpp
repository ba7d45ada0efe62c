/*
 * Awake either claims the static pointer or destroys the newcomer's object.
 */
#include "core/to_load_level_checker.h"

#include "engine/world.h"

namespace game {

ToLoadLevelChecker* ToLoadLevelChecker::instance = nullptr;

void ToLoadLevelChecker::Awake() {
  if (instance && instance != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void ToLoadLevelChecker::OnDestroy() {
  // A destroyed duplicate never held the pointer, so the survivor stays reachable.
  if (instance == this) instance = nullptr;
}

}  // namespace game
