/*
 * Each update asks the store why it is not storing, and deactivates the object once no reason
 * remains.
 */
#include "core/saving_off_notice.h"

#include "engine/prefs.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void SavingOffNotice::Update() {
  const eng::PrefStore* prefs = world().prefs();
  if (prefs == nullptr || prefs->notStoredReason().empty()) gameObject()->SetActive(false);
}

}  // namespace game
