#pragma once
// The managers that fill the places of the saved progress (core/progress_order.h shows how one
// registers). The last manager registered for a place holds it, as the last one created holds a
// manager's instance; only the holder gives it up again.
#include <functional>

#include "core/progress_order.h"

namespace eng {
class Component;
}

namespace game {

struct SavedOperations {
  std::function<void()> load;
  std::function<void()> save;
  std::function<void()> resetProgress;
  std::function<void()> resetLevel;
};

class SavedPlaces {
 public:
  static void Register(progress::Place place, const eng::Component* owner, SavedOperations operations);
  // Empties every place that `owner` holds.
  static void Unregister(const eng::Component* owner);
  static bool Filled(progress::Place place);
  // A copy of the registered operation (empty when the place is empty or takes no part), so the
  // call may register or unregister places as it runs.
  static std::function<void()> Get(progress::Place place, progress::Operation operation);
};

}  // namespace game
