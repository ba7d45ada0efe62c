#pragma once
// The index of the planet being played (the level), the highest index reached, and the level's
// name on screen. Loads itself first of all at scene start, so everything after it can read the
// level index.
#include <string>
#include <vector>

#include "core/execution_order.h"
#include "core/save_keys.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "engine/ui.h"

namespace game {

class LevelManager final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = order::kLevelManager;
  static LevelManager* instance;

  int numberOfLevels = 4;  // set by the runner kit's level generator; the mining game does not read it
  std::string levelKey = keys::kLevel.name;
  int currentLevel = 0;  // 0-based
  std::string reachedLevelKey = keys::kReachedLevel.name;
  int reachedLevel = 0;  // as read at scene start
  eng::Template levelCheckerTemplate;  // an object holding only a ToLoadLevelChecker
  eng::Ref<eng::Text> levelCounterDisplay;
  std::vector<std::string> levelNames;  // entry i is shown for level i
  // Told after the next level is stored: the mining difficulty subscribes itself and rises.
  eng::Event<> levelAdvancedEvent;

  int GetCurrentLevel() const { return currentLevel; }
  int GetLevelReached() const { return reachedLevel; }
  // Advances the level and stores it, then tells levelAdvancedEvent (the mining difficulty rises);
  // the label changes with the reload that follows.
  void NextLevel();
  void SetNumberOfLevels(int count) { numberOfLevels = count; }
  int GetNumberOfLevels() const { return numberOfLevels; }

  // The display name of a level; "Level " and the level number past the end of levelNames.
  std::string LevelName(int level) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SaveLevel();
  void ShowLevelName();
};

}  // namespace game
