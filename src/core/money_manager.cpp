#include "core/money_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
  world().prefs()->SetInt(moneyKey, money);
  RefreshLabel();
}

void MoneyManager::RefreshLabel() {
  if (moneyDisplay) moneyDisplay->text = std::to_string(money);
}

}  // namespace game
