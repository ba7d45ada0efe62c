#pragma once
// A thin facade over the world's preference store; every operation passes straight through.
#include <string>

#include "engine/component.h"

namespace game {

class SaveLoadManager final : public eng::Component {
 public:
  static SaveLoadManager* instance;

  void Save(const std::string& key, int value);
  void Save(const std::string& key, const std::string& value);
  void Save(const std::string& key, float value);
  int LoadInt(const std::string& key, int defaultValue) const;
  float LoadFloat(const std::string& key, float defaultValue) const;
  std::string LoadString(const std::string& key, const std::string& defaultValue) const;
  void Delete(const std::string& key);
  bool HasKey(const std::string& key) const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
