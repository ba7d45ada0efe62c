#pragma once
// Runs the autoplay inside the frame loop: before each world frame it fills the PlayerView from
// the planet scene, lets the bot answer with pointer actions and gives them to the world as replay
// events (which the loop also records), prints a line per milestone, takes the milestone pictures
// and decides when the run is over: the planets won, or the game-time limit reached.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/input_replay.h"
#include "autoplay/autoplay_bot.h"
#include "autoplay/autoplay_report.h"
#include "autoplay/player_view.h"
#include "scenes/planet_player_view.h"

namespace eng {
class World;
}

namespace app {

class AutoplayDriver {
 public:
  // levels: planets to win; limitSeconds: game time after which a bot still playing has failed.
  AutoplayDriver(int levels, double limitSeconds, std::string shotsDir);

  // Writes a milestone picture to the path given; set by a loop that can draw.
  std::function<bool(const std::string& path)> shoot;

  // One frame at `now` seconds of the run, `dt` since the last: the events applied to the world
  // (kept until the next call).
  const std::vector<ReplayEvent>& Frame(eng::World& world, double now, float dt);
  bool finished() const { return finished_; }
  // The limit passed before the planets were won.
  bool failed() const { return failed_; }
  // Planet, stage and goal for a progress line.
  std::string Progress(double now) const;
  // The summary, and the failure when there was one; to `out`.
  void Print(std::FILE* out, double now) const;

 private:
  int levels_;
  double limit_;
  std::string shots_;
  game::PlanetPlayerView seen_;
  autoplay::PlayerView view_;
  autoplay::AutoplayBot bot_;
  autoplay::AutoplayReport report_;
  std::vector<ReplayEvent> events_;
  static constexpr double kShotDelay = 0.5;  // seconds from a milestone to its picture
  int shotCount_ = 0;
  std::vector<std::pair<double, std::string>> pendingShots_;  // when, and the file
  bool finished_ = false;
  bool failed_ = false;
};

}  // namespace app
