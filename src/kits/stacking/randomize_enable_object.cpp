/*
 * Collects the candidates from one of two sources, switches them all off and then switches one
 * back on.
 */
#include "kits/stacking/randomize_enable_object.h"

#include "engine/world.h"

namespace game {

void RandomizeEnableObject::Start() {
  std::vector<eng::SceneObject*> choices;
  if (randomizeChildObjects)
    for (const auto& child : gameObject()->children()) choices.push_back(child.get());
  else
    for (const auto& object : listOfObjects) choices.push_back(object.get());
  if (choices.empty()) return;
  const int chosen = world().random().Range(0, static_cast<int>(choices.size()));
  for (eng::SceneObject* object : choices)
    if (object) object->SetActive(false);
  // Coming after the loop, this leaves the drawn object on even if it is listed twice.
  if (choices[chosen]) choices[chosen]->SetActive(true);
}

}  // namespace game
