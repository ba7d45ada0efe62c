#include "buildings/module_generator_tutorial.h"

#include "engine/log.h"
#include "services/tutorial_manager.h"

namespace game {

void ModuleGeneratorTutorial::RefreshTutorialUI() {
  TutorialManager* tutorial = TutorialManager::instance;
  if (!tutorial) {
    if (!warnedNoTutorial_)
      eng::log::Warning("no TutorialManager in the scene; the module generator's battery and iron counts are not reported");
    warnedNoTutorial_ = true;
    return;
  }
  tutorial->CreateRocketModuleComplete(batteryStock ? batteryStock->GetCount() : 0, ironStock ? ironStock->GetCount() : 0);
}

}  // namespace game
