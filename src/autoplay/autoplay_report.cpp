/*
 * Turns a stream of PlayerView frames into milestones and running totals by comparing each frame
 * with the few values kept from the one before. Observe does the comparing, Add stamps and stores
 * what it finds, and Remember then replaces the kept values, so a change is seen in one frame
 * only. Beside the milestones runs a list of timed phases, in which opening one closes the one
 * before. Summary and Line only format what has been gathered, so they can be called at any time.
 */
#include "autoplay/autoplay_report.h"

#include <cstdio>

namespace autoplay {

namespace {

// Rests on the spots coming first in PlaceKind, up to AlienShopSpot. Observe uses the same values
// as indices into built_ and kZone, so the order and the six entries of each must stay in step.
bool IsSpot(PlaceKind k) { return static_cast<int>(k) <= static_cast<int>(PlaceKind::AlienShopSpot); }

// Letters are lowered, and a run of anything else becomes one dash, with none at either end:
// "dropped 2" gives "dropped-2".
std::string Slug(const std::string& text) {
  std::string s;
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      s += c;
    else if (c >= 'A' && c <= 'Z')
      s += static_cast<char>(c - 'A' + 'a');
    else if (!s.empty() && s.back() != '-')
      s += '-';
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s;
}

std::string Seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", t);
  return buf;
}

}  // namespace

void AutoplayReport::Remember(const PlayerView& v) {
  last_.menu = v.menu;
  last_.places.clear();
  for (std::size_t i = 0; i < v.placeCount(); ++i) last_.places.push_back(v.placeKind(i));
  last_.countersShown = v.countersShown;
  last_.rocketCounterShown = v.rocketCounterShown;
  last_.tapControlsShown = v.tapControlsShown;
  last_.tapBarShown = v.tapBarShown;
  last_.rocketModules = v.rocketModules;
  // blockPartsLeft is asked for only in play, and Observe compares it only when both frames are in
  // play, so the 0 is never taken for mined parts.
  last_.partsLeft = v.menu == Menu::Play ? v.blockPartsLeft() : 0;  // compared only while playing
  last_.money = v.money;
  last_.carriedCoal = v.carriedCoal;
  last_.carriedIron = v.carriedIron;
  last_.carriedBatteries = v.carriedBatteries;
  last_.carriedModules = v.carriedModules;
}

// The milestone takes planet_ and planetName_ as they are now, so a change of planet has to be
// made before the call.
void AutoplayReport::Add(std::vector<Milestone>* out, double time, std::string text, std::string slug) {
  Milestone m{time, planet_, planetName_, std::move(text), Slug(slug)};
  milestones_.push_back(m);
  out->push_back(std::move(m));
}

std::vector<Milestone> AutoplayReport::Observe(const PlayerView& v, double t) {
  std::vector<Milestone> out;
  // The first frame has nothing to be compared with: it only sets the baseline and opens the
  // "start" phase.
  if (first_) {
    first_ = false;
    Remember(v);
    stages_.push_back({planet_, "start", t});
    return out;
  }
  // A reference, not a copy: Remember overwrites what it shows, so that call has to stay behind
  // every comparison.
  const Seen& was = last_;
  // A negative end marks the phase still running, so at most the last entry is open.
  auto phase = [&](std::string name) {
    if (!stages_.empty() && stages_.back().end < 0) stages_.back().end = t;
    stages_.push_back({planet_, std::move(name), t});
  };

  // A new planet: the win menu's button reloads the scene at its start menu.
  if (was.menu == Menu::Win && v.menu != Menu::Win && wins_ >= planet_) {
    // The first win makes wins_ 1, so leaving its menu takes planet_ from 1 to 2. Stage 7 keeps
    // the tutorial from being reported again.
    ++planet_;
    planetStart_ = t;
    built_.fill(false);
    stage_ = 7;
    phase("the four modules");
    planetName_.clear();
    beginning_ = true;
  }
  // Told once the new planet's start menu shows its name.
  if (beginning_ && (v.menu == Menu::Start || v.menu == Menu::Play)) {
    beginning_ = false;
    planetName_ = v.levelName;
    Add(&out, t, "planet " + std::to_string(planet_) + " begins", "planet " + std::to_string(planet_));
  }
  const bool playing = v.menu == Menu::Play && was.menu == Menu::Play;
  if (v.menu == Menu::Play && !v.levelName.empty()) planetName_ = v.levelName;

  // A save past the tutorial starts with the modules.
  if (v.menu == Menu::Play && v.countersShown && stage_ < 0) {
    stage_ = 7;
    phase("the four modules");
  }
  // Only a higher stage counts, so a panel that goes away and comes back is told once.
  if (v.tutorialStage >= 0 && v.tutorialStage > stage_ && !v.countersShown) {
    stage_ = v.tutorialStage;
    phase("tutorial stage " + std::to_string(stage_) + " \"" + v.tutorialText + "\"");
    Add(&out, t, "tutorial stage " + std::to_string(stage_) + ": " + v.tutorialText, "stage " + std::to_string(stage_));
  }
  if (v.countersShown && !was.countersShown && stage_ >= 0 && stage_ < 7 && v.menu == Menu::Play) {
    stage_ = 7;
    phase("the other modules");
    Add(&out, t, "tutorial done", "tutorial done");
  }
  if (playing) {
    // A spot that goes while its building's zone comes into view: built.
    for (const PlaceKind kind : was.places) {
      const int k = static_cast<int>(kind);
      // The spot must go and the zone appear in the same frame, as the next frame's list no longer
      // holds the spot. A spot that merely leaves the view is not taken for a building.
      if (!IsSpot(kind) || v.Sees(kind) || built_[k]) continue;
      // Indexed by the spot's own value: entry 0 is the zone that replaces the launch pad's spot,
      // entry 1 the battery generator's.
      static constexpr PlaceKind kZone[] = {PlaceKind::LoadingZone,         PlaceKind::CoalInput,          PlaceKind::IronInput,
                                            PlaceKind::ResourceShopCounter, PlaceKind::UpgradeShopCounter, PlaceKind::AlienShopCounter};
      if (!v.Sees(kZone[k])) continue;
      built_[k] = true;
      Add(&out, t, std::string("built the ") + PlaceName(kind), std::string("built ") + PlaceName(kind));
    }
    if (v.rocketCounterShown && was.rocketCounterShown && v.rocketModules > was.rocketModules)
      Add(&out, t, "module " + std::to_string(v.rocketModules) + "/" + std::to_string(v.rocketModulesNeeded) + " on the rocket",
          "module " + std::to_string(v.rocketModules));
    const int partsBefore = was.partsLeft, partsNow = v.blockPartsLeft();
    // Only a fall counts, so blocks coming into the count add nothing: 40 parts and then 37 adds
    // 3.
    if (partsNow < partsBefore) partsMined_ += partsBefore - partsNow;
    // Coal and iron are summed first. Going from 3 coal and 1 iron to 5 and 1 adds 2 lumps, while
    // handing some over lowers the sum and adds nothing.
    const int lumpsBefore = was.carriedCoal + was.carriedIron, lumpsNow = v.carriedCoal + v.carriedIron;
    if (lumpsNow > lumpsBefore) lumps_ += lumpsNow - lumpsBefore;
    if (v.carriedBatteries > was.carriedBatteries) batteries_ += v.carriedBatteries - was.carriedBatteries;
    if (v.carriedModules > was.carriedModules) modules_ += v.carriedModules - was.carriedModules;
  }
  // Money read while playing: the counter of a scene being loaded shows the saved balance.
  if (playing && v.money > was.money) earned_ += v.money - was.money;
  if (playing && v.money < was.money) spent_ += was.money - v.money;

  if (v.tapControlsShown && !was.tapControlsShown) {
    droppedThisFlight_ = 0;
    phase("flight");
    Add(&out, t, "launch", "launch");
  }
  // The bar must go while the tap controls stay. If both go in one frame, no stage is counted as
  // dropped.
  if (was.tapBarShown && !v.tapBarShown && v.tapControlsShown) {
    ++droppedThisFlight_;
    Add(&out, t, "stage " + std::to_string(droppedThisFlight_) + " dropped", "dropped " + std::to_string(droppedThisFlight_));
  }
  if (v.menu == Menu::Win && was.menu != Menu::Win) {
    ++wins_;
    // planetStart_ moves only with a new planet, so the time of failed flights is part of the
    // win's time: begun at 100 s and won at 460 s gives 360 s.
    planetTimes_.push_back({planetName_, t - planetStart_});
    phase("win menu");
    Add(&out, t, "won in " + Seconds(t - planetStart_), "won");
  }
  if (v.menu == Menu::GameOver && was.menu != Menu::GameOver) {
    ++losses_;
    // This phase runs until another event opens one, such as the next launch, so the time back on
    // the ground counts as retry.
    phase("retry");
    Add(&out, t, "the flight failed", "lost");
  }
  Remember(v);
  return out;
}

std::string AutoplayReport::Line(const Milestone& m) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%7.1f s] ", m.time);
  return std::string(buf) + "planet " + std::to_string(m.planet) + (m.name.empty() ? "" : " (" + m.name + ")") + ": " + m.text;
}

std::string AutoplayReport::Summary(double t) const {
  std::string s = "autoplay: " + std::to_string(wins_) + (wins_ == 1 ? " planet" : " planets") + " won, " + std::to_string(losses_) +
                  (losses_ == 1 ? " flight" : " flights") + " lost, " + Seconds(t) + " of game time\n";
  for (std::size_t i = 0; i < planetTimes_.size(); ++i)
    s += "  planet " + std::to_string(i + 1) + (planetTimes_[i].first.empty() ? "" : " (" + planetTimes_[i].first + ")") + " won in " +
         Seconds(planetTimes_[i].second) + "\n";
  s += "  time per stage:\n";
  for (const Stage& st : stages_) {
    // The running phase is measured up to t without being closed, which lets the summary be asked
    // for in the middle of a run.
    const double end = st.end >= 0 ? st.end : t;
    char buf[48];
    // Only the numbers go through the fixed buffer. The name is appended as a string, because a
    // tutorial text can be longer than 48 characters.
    std::snprintf(buf, sizeof buf, "    %8.1f s  planet %d, ", end - st.start, st.planet);
    s += buf + st.name + "\n";
  }
  s += "  parts mined " + std::to_string(partsMined_) + ", lumps picked up " + std::to_string(lumps_) + ", batteries taken " +
       std::to_string(batteries_) + ", modules taken " + std::to_string(modules_) + "\n";
  s += "  money earned " + std::to_string(earned_) + ", spent " + std::to_string(spent_) + "\n";
  s += "  taps " + std::to_string(goodTaps_) + " good, " + std::to_string(badTaps_) + " bad\n";
  return s;
}

}  // namespace autoplay
