#pragma once
// The wallet: one balance that every purchase, sale and reward goes through, stored at every
// change together with all progress, and with every save of the progress.
#include <string>

#include "core/execution_order.h"
#include "core/save_keys.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace game {

class MoneyManager final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = order::kMoneyManager;
  static MoneyManager* instance;

  std::string moneyKey = keys::kMoney.name;
  int money = 0;
  eng::Ref<eng::Text> moneyDisplay;  // optional

  int Money() const { return money; }
  // Adds `amount` (negative to spend); the balance stops at the ends of the int range.
  void ChangeMoney(int amount);
  bool HasMoney(int price) const { return money >= price; }
  // Writes the balance; ProgressManager's save calls it inside its transaction.
  void Save();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RefreshLabel();
};

}  // namespace game
