#pragma once
// Reports the level and tutorial events to the analytics service, each with its own parameters
// only, and has the service send its buffer when the application quits.
#include <string>

#include "engine/component.h"

namespace game {

class AnalyticsManager final : public eng::Component {
 public:
  static AnalyticsManager* instance;

  // level: the level number (index + 1).
  void SendLevelStart(int level);
  void SendLevelEnd(int level, bool win);
  void SendTutorial(const std::string& step);

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
};

}  // namespace game
