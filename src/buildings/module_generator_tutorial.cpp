#include "buildings/module_generator_tutorial.h"

#include "engine/log.h"

namespace game {

void ModuleGeneratorTutorial::RefreshTutorialUI() {
  // The tutorial's module stage waits for these counts.
  if (!warnedNoTutorial_)
    eng::log::Warning("no TutorialManager in the scene; the module generator's battery and iron counts are not reported", eng::LogAudience::Developer);
  warnedNoTutorial_ = true;
}

}  // namespace game
