/*
 * Turns piled inputs into products over game time. Each frame Update adds to a timer while the
 * output pile has room and the input piles hold enough; once the cooldown is reached, GenerateItem
 * spawns the product, hands it to its TransitionResource and then takes the inputs. The piles are
 * the working state: counts are read from them, items are removed from them, and saving, loading
 * and resetting are passed on to them. The panel, the progress bar and the event only report what
 * has happened.
 */
#include "buildings/generator.h"

#include "buildings/generator_progress_ui.h"
#include "buildings/generator_ui.h"
#include "core/instance.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "resources/transition_resource.h"
#include "rocket/randomize_rocket_module.h"
#include "services/tutorial_manager.h"

namespace game {

namespace {
// Timers that add float frame times fall just short of exact multiples.
constexpr float kTimerTolerance = 1e-5f;
constexpr float kShrinkSeconds = 0.2f;
}  // namespace

void Generator::Start() {
  // The tutorial counts a standing battery or module generator as built; it decides whether that
  // completes a stage.
  const Stock* output = generatedItemsStock.get();
  // The product is known only through the output pile's type, so without that pile there is
  // nothing to report.
  if (!output) return;
  const ResourceType product = output->resourceType;
  if (product != ResourceType::Battery && product != ResourceType::Module) return;
  TutorialManager* tutorial = Instance<TutorialManager>("the generators are not reported as built");
  if (!tutorial) return;
  if (product == ResourceType::Battery)
    tutorial->BatteryGeneratorComplete();
  else
    tutorial->RocketModuleGeneratorComplete();
}

void Generator::Update() {
  Stock* output = generatedItemsStock.get();
  // Returning before the timer is touched is what makes a pause resume: stopped at 4 of 10
  // seconds, production goes on from 4.
  if (!output || output->IsFull() || !HasEnoughResources()) return;
  timer += world().deltaTime();
  // This branch also keeps the division below away from a zero cooldown.
  if (generateCooldown <= 0) {
    ShowProgress(1);
  } else {
    ShowProgress(timer / generateCooldown);
    // With a cooldown of 2, a timer at 1.999995 already counts as done instead of waiting one more
    // frame.
    if (timer + kTimerTolerance < generateCooldown) return;
  }
  // Time beyond the cooldown is dropped, so a 3-second frame with a cooldown of 1 makes one item,
  // not three. The timer also restarts when GenerateItem makes nothing, which spaces out its
  // warnings.
  timer = 0;
  ShowProgress(0);
  GenerateItem();
}

void Generator::ShowProgress(float progress) {
  if (progressUI) progressUI->RefreshUI(progress);
}

bool Generator::HasEnoughResources() const {
  for (const RequiredResource& input : requiredResources) {
    const Stock* pile = input.fromStock.get();
    if (!pile) {
      // Update asks every frame; the flag limits the warning to one per generator and is mutable
      // because this method is const.
      if (!warnedMissingPile_)
        eng::log::Warning("generator '" + gameObject()->name + "' has an input without a pile; it makes nothing");
      warnedMissingPile_ = true;
      return false;
    }
    if (pile->GetCount() < input.amount) return false;
  }
  return true;
}

RequiredResource Generator::GetRequiredResource(int index) const {
  if (index < 0 || index >= static_cast<int>(requiredResources.size())) return {};
  return requiredResources[static_cast<std::size_t>(index)];
}

void Generator::GenerateItem() {
  Stock* output = generatedItemsStock.get();
  // Repeated from Update because this method can be called directly. The inputs are not tested
  // here, so a direct caller has to ask HasEnoughResources first.
  if (!output || output->IsFull()) return;
  if (!generatedItemTemplate) {
    eng::log::Warning("generator '" + gameObject()->name + "' has no product template; nothing is made");
    return;
  }
  eng::World& w = world();
  eng::SceneObject* item = w.Instantiate(generatedItemTemplate, gameObject()->position() + eng::vec3(0, 1, 0), eng::quat(1, 0, 0, 0));
  auto* transition = item->GetComponent<TransitionResource>();
  if (!transition) {
    // The inputs are kept: nothing could carry the product to its pile.
    eng::log::Warning("the product template of generator '" + gameObject()->name + "' has no TransitionResource; nothing is made");
    w.Destroy(item);
    return;
  }
  if (auto* module = item->GetComponent<RandomizeRocketModule>()) module->RandomizeHeight();
  transition->TransitionToStock(output);
  RemoveUsedResources();
  // Comes after the removal, so the panel shows the lowered counts.
  if (generatorUI) generatorUI->RefreshUI(false);
  itemGeneratedEvent.Invoke();
}

void Generator::RemoveUsedResources() {
  eng::World& w = world();
  eng::TweenSystem* tweens = w.GetSystem<eng::TweenSystem>();
  for (const RequiredResource& input : requiredResources) {
    Stock* pile = input.fromStock.get();
    if (!pile) continue;
    for (int i = 0; i < input.amount; ++i) {
      eng::SceneObject* item = pile->Remove();
      // A pile that runs out early ends this input's removal; the next input is still processed.
      if (!item) break;
      if (!tweens) {
        w.Destroy(item);
        continue;
      }
      tweens->Scale(item, eng::vec3(0), kShrinkSeconds)
          .SetEase(eng::Ease::InOutSine)
          .OnComplete([&w, shrunk = eng::Ref<eng::SceneObject>(item)] {
            // The Ref is tested because the item may be destroyed by something else during the
            // shrink.
            if (shrunk) w.Destroy(shrunk.get());
          });
    }
  }
}

void Generator::Save() {
  for (const RequiredResource& input : requiredResources)
    if (input.fromStock) input.fromStock->Save();
  if (generatedItemsStock) generatedItemsStock->Save();
}

void Generator::Load() {
  for (const RequiredResource& input : requiredResources)
    if (input.fromStock) input.fromStock->Load();
  if (generatedItemsStock) generatedItemsStock->Load();
}

void Generator::ResetProgress() {
  for (const RequiredResource& input : requiredResources)
    if (input.fromStock) input.fromStock->Clear();
  if (generatedItemsStock) generatedItemsStock->Clear();
}

}  // namespace game
