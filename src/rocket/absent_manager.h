#pragma once
// Stands for a manager the game calls but the scene does not have yet (sound effects): each call
// does nothing, and the first one says so in the log, as a note for the game's developers.
#include <string>
#include <string_view>

namespace game {

class AbsentManager {
 public:
  explicit AbsentManager(std::string manager) : manager_(std::move(manager)) {}
  // Logs "no <manager> in the scene; <skipped>" the first time.
  void Skip(std::string_view skipped);

 private:
  std::string manager_;
  bool warned_ = false;
};

}  // namespace game
