/*
 * Moves items between a given pile and the rover's pile of the same type, one item per call.
 * PlayerStock finds the rover's side, and SendToStock does the move in either direction. The
 * OverTime variants share one timer, so they expect to be called once per fixed step.
 */
#include "resources/stock_trigger.h"

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace game {

namespace {
// Five 0.02 s steps add up to a little less than 0.1 in float.
constexpr float kTimerTolerance = 1e-5f;
}  // namespace

void StockTrigger::Awake() {
  playerGO = world().FindWithTag(playerTag);
  if (playerGO) inventory = playerGO->GetComponent<Inventory>();
}

Stock* StockTrigger::PlayerStock(const Stock* thisStock) {
  // Covers a rover that Awake did not find by its tag.
  if (!inventory) inventory = Inventory::instance;
  if (!thisStock || !inventory) {
    eng::log::Warning(thisStock ? "StockTrigger finds no rover inventory; nothing moves"
                                : "StockTrigger was called without a pile; nothing moves");
    return nullptr;
  }
  Stock* pile = inventory->GetStock(thisStock->TypeOfResource());
  if (!pile)
    eng::log::Warning(std::string("the rover has no ") + ResourceTypeName(thisStock->TypeOfResource()) +
                      " pile; nothing moves");
  return pile;
}

void StockTrigger::GetFromPlayer(Stock* thisStock) {
  if (Stock* pile = PlayerStock(thisStock)) pile->SendToStock(thisStock);
}

void StockTrigger::GiveToPlayer(Stock* thisStock) {
  if (Stock* pile = PlayerStock(thisStock)) thisStock->SendToStock(pile);
}

bool StockTrigger::CooldownDone() {
  timer += eng::Time::kFixedDeltaTime;
  // With a cooldown of 0.1 the fifth 0.02 s step passes; without the tolerance it would take a
  // sixth.
  if (timer + kTimerTolerance < transferItemCooldown) return false;
  // Restarts from zero, so time beyond the cooldown is not carried over.
  timer = 0;
  return true;
}

void StockTrigger::GetFromPlayerOverTime(Stock* thisStock) {
  if (CooldownDone()) GetFromPlayer(thisStock);
}

void StockTrigger::GiveToPlayerOverTime(Stock* thisStock) {
  if (CooldownDone()) GiveToPlayer(thisStock);
}

}  // namespace game
