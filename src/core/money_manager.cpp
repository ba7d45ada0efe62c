#include "core/money_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/progress_manager.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace game {

MoneyManager* MoneyManager::instance = nullptr;

void MoneyManager::Awake() { instance = this; }

void MoneyManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MoneyManager::Start() {
  money = world().prefs()->GetInt(moneyKey, keys::kMoney.defaultValue);
  RefreshLabel();
}

void MoneyManager::ChangeMoney(int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(money) + amount;
  money = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  eng::PrefStore* store = world().prefs();
  // Stored with the progress of the same moment: inside the caller's save (a sale, a purchase),
  // or with a save of all progress now, so no stored money is ever paid by a crystal that the
  // stored mine still holds. Before the progress is loaded the stored progress is this moment.
  if (store && !store->inTransaction() && ProgressManager::instance && ProgressManager::instance->loaded())
    ProgressManager::instance->Save();
  else
    Save();
  RefreshLabel();
}

void MoneyManager::Save() {
  if (eng::PrefStore* store = world().prefs()) store->SetInt(moneyKey, money);
}

void MoneyManager::RefreshLabel() {
  if (moneyDisplay) moneyDisplay->text = std::to_string(money);
}

}  // namespace game
