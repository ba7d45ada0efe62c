/*
 * Writes one warning per object; later calls return early, whatever text they pass.
 */
#include "rocket/absent_manager.h"

#include "engine/log.h"

namespace game {

void AbsentManager::Skip(std::string_view skipped) {
  if (warned_) return;
  warned_ = true;
  eng::log::Warning("no " + manager_ + " in the scene; " + std::string(skipped), eng::LogAudience::Developer);
}

}  // namespace game
