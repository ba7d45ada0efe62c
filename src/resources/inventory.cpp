/*
 * Keeps the rover's coal, iron and battery amounts as plain numbers beside the Stock piles, and
 * passes them on to the screen counters, the tutorial and the save store. The add methods change
 * only the number, GiveResourceTo works on number and pile together, and RefreshInventoryUI sets
 * the numbers from the piles again. Modules have no number here; their count is read from their
 * pile. Awake publishes the object as the shared instance and registers its load, save and reset
 * callbacks, and OnDestroy withdraws both.
 */
#include "resources/inventory.h"

#include <algorithm>
#include <limits>

#include "core/instance.h"
#include "core/money_manager.h"
#include "core/save_load_manager.h"
#include "core/saved_places.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "services/tutorial_manager.h"

namespace game {

Inventory* Inventory::instance = nullptr;

void Inventory::Awake() {
  instance = this;
  SavedPlaces::Register(progress::Place::Inventory, this,
                        {.load = [this] { Load(); },
                         .save = [this] { Save(); },
                         .resetProgress = [this] { ResetProgress(); },
                         .resetLevel = [this] { ResetProgress(); }});
}

// The counters begin hidden; ShowCounter reveals them one by one once the tutorial is complete.
void Inventory::Start() { ToggleResourceUI(false); }

void Inventory::OnDestroy() {
  // Another Inventory may have taken over the pointer since, and its entry must survive this one's
  // end.
  if (instance == this) instance = nullptr;
  SavedPlaces::Unregister(this);
}

// Null for a type without a number of its own, such as Module. GiveResourceTo tests for that;
// RefreshInventoryUI does not, so its list may hold only types handled here.
int* Inventory::Counter(ResourceType type) {
  switch (type) {
    case ResourceType::Coal: return &coalAmount;
    case ResourceType::Iron: return &ironAmount;
    case ResourceType::Battery: return &batteryAmount;
    default: return nullptr;
  }
}

void Inventory::ShowAmount(ResourceType type, int amount) {
  if (UIManager* ui = Instance<UIManager>("the resource counters are not shown")) {
    // A full pile says so: the player sees why lumps stay on the ground.
    const Stock* pile = GetStock(type);
    // With a capacity of 10, amounts from 10 up show the full text. A capacity of 0 is left out,
    // or an amount of 0 would already read as full.
    if (pile && pile->Capacity() > 0 && amount >= pile->Capacity())
      ui->SetResourceText(type, Stock::kFullCounterText);
    else
      ui->SetResourceAmount(type, amount);
  }
}

void Inventory::AddCoal(int add) {
  coalAmount += add;
  ShowAmount(ResourceType::Coal, coalAmount);
  ReportCoalAndIron();
}

void Inventory::AddIron(int add) {
  ironAmount += add;
  ShowAmount(ResourceType::Iron, ironAmount);
  ReportCoalAndIron();
}

// Sends both amounts whichever one changed, so the tutorial can judge them together.
void Inventory::ReportCoalAndIron() {
  if (TutorialManager* tutorial = Instance<TutorialManager>("the tutorial is not told of the rover's resources"))
    tutorial->MinedCoalAndIronComplete(coalAmount, ironAmount);
}

bool Inventory::TutorialComplete() const {
  const TutorialManager* tutorial = Instance<TutorialManager>("the tutorial is not told of the rover's resources");
  // A missing tutorial counts as not complete, which leaves the counters unrevealed.
  return tutorial && tutorial->IsComplete();
}

void Inventory::ShowCounter(ResourceType type) {
  if (UIManager* ui = Instance<UIManager>("the resource counters are not shown")) ui->EnableResourceUI(type, true);
}

void Inventory::AddBattery(int add) {
  batteryAmount += add;
  ShowAmount(ResourceType::Battery, batteryAmount);
}

int Inventory::GetCount(ResourceType type) const {
  switch (type) {
    case ResourceType::Coal: return coalAmount;
    case ResourceType::Iron: return ironAmount;
    case ResourceType::Battery: return batteryAmount;
    case ResourceType::Module: return moduleStock ? moduleStock->GetCount() : 0;
    default: return 0;
  }
}

Stock* Inventory::GetStock(ResourceType type) const {
  switch (type) {
    case ResourceType::Coal: return coalStock.get();
    case ResourceType::Iron: return ironStock.get();
    case ResourceType::Battery: return batteryStock.get();
    case ResourceType::Module: return moduleStock.get();
    default: return nullptr;
  }
}

void Inventory::GiveResourceTo(eng::SceneObject* building, ResourceType type, int amount) {
  Stock* pile = GetStock(type);
  // Refused before the number or the display changes, so a type without a pile leaves both as they
  // were.
  if (!pile) {
    eng::log::Warning(std::string("the rover has no ") + ResourceTypeName(type) + " pile; nothing is given");
    return;
  }
  if (amount > 0 && TutorialComplete()) ShowCounter(type);
  // Module has no number to lower, so for it only the pile acts.
  if (int* counter = Counter(type)) {
    *counter -= amount;
    ShowAmount(type, *counter);
  }
  pile->GiveTo(building, amount);
}

void Inventory::ToggleResourceUI(bool tof) {
  UIManager* ui = Instance<UIManager>("the resource counters are not shown");
  if (!ui) return;
  for (ResourceType type : {ResourceType::Coal, ResourceType::Iron, ResourceType::Battery}) ui->EnableResourceUI(type, tof);
  ui->EnabledCrystalsUI(tof);
}

void Inventory::RefreshInventoryUI() {
  for (ResourceType type : {ResourceType::Coal, ResourceType::Iron, ResourceType::Battery}) {
    const Stock* pile = GetStock(type);
    int& counter = *Counter(type);
    // The pile is the authority here: whatever the number was, it is overwritten, with 0 if there
    // is no pile.
    counter = pile ? pile->GetCount() : 0;
    ShowAmount(type, counter);
    // A refresh never hides a counter.
    if (counter > 0 && TutorialComplete()) ShowCounter(type);
  }
}

void Inventory::Save() {
  SaveLoadManager* store = Instance<SaveLoadManager>("the inventory is not saved");
  if (!store) return;
  store->Save(coalKey, coalAmount);
  store->Save(ironKey, ironAmount);
  store->Save(batteryKey, batteryAmount);
  // Read from the pile at the moment of saving, unlike the three numbers above.
  store->Save(moduleKey, GetCount(ResourceType::Module));
}

// Fills the piles from the saved counts and assigns none of the three numbers itself.
void Inventory::Load() {
  SaveLoadManager* store = Instance<SaveLoadManager>("the rover starts empty");
  if (!store) return;
  // A negative count in a damaged save loads as an empty pile.
  const int counts[4] = {std::max(0, store->LoadInt(coalKey, 0)), std::max(0, store->LoadInt(ironKey, 0)),
                         std::max(0, store->LoadInt(batteryKey, 0)), std::max(0, store->LoadInt(moduleKey, 0))};
  // Index i pairs a count with its type, so this order must match that of counts.
  const ResourceType types[4] = {ResourceType::Coal, ResourceType::Iron, ResourceType::Battery, ResourceType::Module};
  for (int i = 0; i < 4; ++i) {
    // Also skips clamped values: a saved -3 becomes 0 and its pile is left alone.
    if (counts[i] == 0) continue;
    if (Stock* pile = GetStock(types[i]))
      pile->Populate(counts[i]);
    else
      eng::log::Warning(std::string("the rover has no ") + ResourceTypeName(types[i]) + " pile; the saved " +
                        ResourceTypeName(types[i]) + " is not loaded");
  }
}

// Serves both the progress reset and the level reset registered in Awake, so a change here affects
// both.
void Inventory::ResetProgress() {
  coalAmount = ironAmount = batteryAmount = 0;
  if (MoneyManager* wallet = Instance<MoneyManager>("the wallet is not emptied")) {
    // The negative of the lowest int does not exist: step up once first.
    if (wallet->money == std::numeric_limits<int>::min()) wallet->ChangeMoney(std::numeric_limits<int>::max());
    // A balance of 250 is changed by -250. From the lowest int, the step above leaves -2147483648
    // + 2147483647 = -1, and the change is then 1.
    wallet->ChangeMoney(-wallet->money);
  }
}

}  // namespace game
