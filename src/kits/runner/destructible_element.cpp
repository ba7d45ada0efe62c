/*
 * Collects the fragments among its children at the start and hides the intact look when hit.
 */
#include "kits/runner/destructible_element.h"

#include "kits/runner/destructible_element_part.h"

namespace game {

void DestructibleElement::Start() {
  eng::SceneObject* o = gameObject();
  wholeObjectGFX = o->GetChild(0);
  for (int i = 1; i < o->childCount(); ++i)
    if (auto* part = o->GetChild(i)->GetComponent<DestructibleElementPart>()) {
      // The fragment copies the three settings here, so later changes to the element do not reach
      // it.
      part->SetParent(this);
      parts_.emplace_back(part);
    }
}

void DestructibleElement::Hit() {
  if (wholeObjectGFX) wholeObjectGFX->SetActive(false);
}

}  // namespace game
