/*
 * Fills a generator's panel from the generator's input records and the counts of their piles.
 * Nothing is polled: the rows change only when RefreshUI is called, as the generator does after
 * each product. A pop scales the canvas up and schedules one task that scales it back.
 */
#include "buildings/generator_ui.h"

#include "buildings/generator.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr float kPopSeconds = 0.5f;

void ShowRow(const RequiredResource& input, eng::Text* count, const std::string& icon, eng::Image* image) {
  // An input without a pile reads as holding none, for example "0/10".
  const int held = input.fromStock ? input.fromStock->GetCount() : 0;
  if (count) count->text = std::to_string(held) + "/" + std::to_string(input.amount);
  if (image) image->sprite = icon;
}
}  // namespace

void GeneratorUI::Start() {
  if (resultImage) resultImage->sprite = resultIcon;
  RefreshUI(false);
}

void GeneratorUI::RefreshUI(bool pop) {
  const Generator* shown = generator.get();
  if (!shown) return;
  const int inputs = static_cast<int>(shown->requiredResources.size());
  if (inputs >= 1) ShowRow(shown->GetRequiredResource(0), requirementCount1.get(), requirementIcon1, requirementImage1.get());
  // The holder is reached through the count text, so without that text the second icon is not set
  // either.
  const eng::SceneObject* secondRow = requirementCount2 ? requirementCount2->gameObject()->parent() : nullptr;
  if (inputs >= 2 && secondRow && secondRow->activeSelf())
    ShowRow(shown->GetRequiredResource(1), requirementCount2.get(), requirementIcon2, requirementImage2.get());
  if (pop) Pop();
}

void GeneratorUI::Pop() {
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!canvas || !tweens) {
    eng::log::Warning(std::string("generator panel '") + gameObject()->name + "' " +
                      (canvas ? "cannot pop without a tween system" : "has no canvas to pop"));
    return;
  }
  tweens->Scale(canvas->gameObject(), increasedScale, kPopSeconds);
  // Dropping the pending task restarts the wait: with a cooldown of 2 seconds and pops at 0 and 1,
  // the panel shrinks at 3, not at 2.
  backToNormalScaleTask.Cancel();
  backToNormalScaleTask = After(backToNormalScaleCooldown, [this] {
    if (eng::TweenSystem* t = world().GetSystem<eng::TweenSystem>(); t && canvas)
      t->Scale(canvas->gameObject(), normalScale, kPopSeconds);
  });
}

}  // namespace game
