#pragma once
// The account of one autoplay: a line for every milestone a player would notice (a tutorial
// stage reached, a building built, a module on the rocket, the launch, each stage dropped, the
// win or the loss), each with the game time, and a summary at the end: time per stage, parts
// mined, lumps and products collected, money earned and spent, taps good and bad. It learns
// all of it from the PlayerView of each frame, as the player sees it happen.
#include <array>
#include <string>
#include <vector>

#include "autoplay/player_view.h"

namespace autoplay {

struct Milestone {
  double time = 0;    // seconds of game time since the start of the run
  int planet = 1;     // planets played so far, this one included
  std::string name;   // the planet's name, as its label shows it
  std::string text;   // "built the launch pad"
  std::string slug;   // for a picture's file name: "built-launch-pad"
};

class AutoplayReport {
 public:
  // Compares the view with the last one; returns the milestones of this frame.
  std::vector<Milestone> Observe(const PlayerView& view, double gameTime);
  // The tap verdicts, from the bot.
  void SetTaps(int good, int bad) {
    goodTaps_ = good;
    badTaps_ = bad;
  }

  int wins() const { return wins_; }
  int losses() const { return losses_; }
  int planet() const { return planet_; }
  int stage() const { return stage_; }
  const std::vector<Milestone>& milestones() const { return milestones_; }
  // "[  12.3 s] planet 1: built the launch pad"
  static std::string Line(const Milestone& m);
  // The summary, several lines.
  std::string Summary(double gameTime) const;

 private:
  void Add(std::vector<Milestone>* out, double time, std::string text, std::string slug);

  // What of the last view a frame is compared with.
  struct Seen {
    Menu menu = Menu::None;
    std::vector<PlaceKind> places;
    bool countersShown = false, rocketCounterShown = false, tapControlsShown = false, tapBarShown = false;
    int rocketModules = 0, partsLeft = 0, money = 0;
    int carriedCoal = 0, carriedIron = 0, carriedBatteries = 0, carriedModules = 0;
  };
  void Remember(const PlayerView& v);

  bool first_ = true;
  Seen last_;
  int planet_ = 1;
  std::string planetName_;
  bool beginning_ = false;  // a planet won and the next one loading
  int stage_ = -1;  // the tutorial stage last seen (7 once done)
  int wins_ = 0, losses_ = 0;
  int goodTaps_ = 0, badTaps_ = 0;
  double planetStart_ = 0;
  std::vector<std::pair<std::string, double>> planetTimes_;  // name, seconds to the win
  struct Stage {
    int planet;
    std::string name;
    double start;
    double end = -1;
  };
  std::vector<Stage> stages_;
  long long partsMined_ = 0;
  long long lumps_ = 0, batteries_ = 0, modules_ = 0;
  long long earned_ = 0, spent_ = 0;
  int droppedThisFlight_ = 0;
  std::array<bool, 6> built_{};  // the spots seen built on this planet
  std::vector<Milestone> milestones_;
};

}  // namespace autoplay
