#pragma once
// What the rover carries: the counters the interface shows and saves, and the rover's four
// piles. The counters equal the piles' item counts whenever the interface is refreshed.
#include <string>

#include "core/execution_order.h"
#include "core/resource_type.h"
#include "core/save_keys.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "resources/stock.h"

namespace game {

class Inventory final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = order::kInventory;
  static Inventory* instance;

  int coalAmount = 0;
  int ironAmount = 0;
  int batteryAmount = 0;
  eng::Ref<Stock> coalStock, ironStock, batteryStock, moduleStock;
  std::string coalKey = keys::kCoal.name;
  std::string ironKey = keys::kIron.name;
  std::string batteryKey = keys::kBattery.name;
  std::string moduleKey = keys::kModule.name;

  void Awake() override;
  // Hides the resource and crystal counters before the progress load may show them.
  void Start() override;
  void OnDestroy() override;

  // Coal and iron also report both counts to the tutorial.
  void AddCoal(int add);
  void AddIron(int add);
  void AddBattery(int add);
  // Coal, Iron, Battery: the counter; Module: the module pile's count; Stone: 0.
  int GetCount(ResourceType type) const;
  // The rover's pile of that type; null for Stone.
  Stock* GetStock(ResourceType type) const;
  // Takes `amount` items of `type` off the rover and sends them flying to `building`; once the
  // tutorial is complete, a gift shows that counter.
  void GiveResourceTo(eng::SceneObject* building, ResourceType type, int amount);
  void ToggleResourceUI(bool tof);
  // Sets the three counters to their piles' counts; once the tutorial is complete a counter above
  // 0 is shown. A full pile's counter reads Stock::kFullCounterText.
  void RefreshInventoryUI();
  void Save();
  // Fills the piles with the saved counts; each item that fits adds itself to its counter.
  void Load();
  // The counters and the wallet to 0; the piles are left as they are.
  void ResetProgress();

 private:
  int* Counter(ResourceType type);
  void ShowAmount(ResourceType type, int amount);
  // Tells the tutorial both counts.
  void ReportCoalAndIron();
  // Single counters show only once the tutorial is complete; it shows them all at its end.
  bool TutorialComplete() const;
  void ShowCounter(ResourceType type);
};

}  // namespace game
