#pragma once
// A main building that turns input resources into a product, one item per generateCooldown
// seconds of game time. The rover fills the input piles and empties the output pile through the
// piles' StockTriggers. Production pauses, keeping its timer, while an input is short or the
// output pile is full. Only the piles' item counts are saved.
#include <vector>

#include "buildings/required_resource.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "resources/stock.h"

namespace game {

class GeneratorUI;
class GeneratorProgressUI;

class Generator final : public eng::Component {
 public:
  std::vector<RequiredResource> requiredResources;
  eng::Ref<Stock> generatedItemsStock;  // receives the products; its type is what is made
  eng::Ref<GeneratorUI> generatorUI;
  eng::Ref<GeneratorProgressUI> progressUI;
  float generateCooldown = 0;  // seconds of production per item; 0 or less makes one every frame
  float timer = 0;             // seconds toward the current item; not saved
  // The product: carries a TransitionResource that takes it to generatedItemsStock.
  eng::Template generatedItemTemplate;
  eng::Event<> itemGeneratedEvent;  // after each produced item

  // Reports the generator's construction to the tutorial.
  void Start() override;
  // Advances production by the frame's game time.
  void Update() override;

  // Every input pile in order, then the output pile: Save, Load (recreates the saved items) or
  // Clear (count to 0).
  void Save();
  void Load();
  void ResetProgress();
  // A copy of input `index`; an empty record (amount 0, no pile) for an index without one.
  RequiredResource GetRequiredResource(int index) const;
  // Every input pile holds at least its amount (true without inputs).
  bool HasEnoughResources() const;
  // Creates one product above the generator, sends it to the output pile and consumes the
  // inputs.
  void GenerateItem();
  // Takes each input's amount off the top of its pile; the items shrink away in place.
  void RemoveUsedResources();

 private:
  void ShowProgress(float progress);
  mutable bool warnedMissingPile_ = false;
};

}  // namespace game
