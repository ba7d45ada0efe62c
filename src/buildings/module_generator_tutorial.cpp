/*
 * Reads both piles on each call and passes their counts to the tutorial together, a pile that is
 * not set counting as 0.
 */
#include "buildings/module_generator_tutorial.h"

#include "core/instance.h"
#include "services/tutorial_manager.h"

namespace game {

void ModuleGeneratorTutorial::RefreshTutorialUI() {
  if (TutorialManager* tutorial = Instance<TutorialManager>("the module generator's battery and iron counts are not reported"))
    tutorial->CreateRocketModuleComplete(batteryStock ? batteryStock->GetCount() : 0, ironStock ? ironStock->GetCount() : 0);
}

}  // namespace game
