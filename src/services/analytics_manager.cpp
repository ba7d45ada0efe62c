/*
 * Passes level and tutorial events to the world's analytics service and writes a log line after
 * each. Callers can reach the component through the static pointer, which is null until Awake has
 * run.
 */
#include "services/analytics_manager.h"

#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/world.h"

namespace game {

AnalyticsManager* AnalyticsManager::instance = nullptr;

void AnalyticsManager::Awake() { instance = this; }

void AnalyticsManager::OnDestroy() {
  // Clears the pointer only if it is still this component's: when a second one has since awoken,
  // destroying the first must not drop it.
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::SendLevelStart(int level) {
  world().analytics().Report("level_start", {{"level", level}});
  eng::log::Info("Sending level_start data, level = " + std::to_string(level));
}

void AnalyticsManager::SendLevelEnd(int level, bool win) {
  world().analytics().Report("level_finish", {{"level", level}, {"result", std::string(win ? "win" : "lose")}});
  eng::log::Info("Sending level_finish data, level = " + std::to_string(level) + " win = " + (win ? "True" : "False"));
}

void AnalyticsManager::SendTutorial(const std::string& step) {
  world().analytics().Report("tutorial", {{"step_name", step}});
  eng::log::Info("Sending tutorial data, step = " + step);
}

void AnalyticsManager::OnApplicationQuit() { world().analytics().Flush(); }

}  // namespace game
