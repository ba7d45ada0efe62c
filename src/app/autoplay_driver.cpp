/*
 * Each frame of an unattended run works on one snapshot of the world. Milestones are observed
 * first, then the pictures that are due are taken, then the end of the run is tested, and only
 * after that may the bot act, so the finishing frame applies no pointer action. The bot's tap
 * counts go back to the report for its summary. Once finished, further calls return an empty list.
 */
#include "app/autoplay_driver.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/world.h"
#include "scenes/planet_player_view.h"

namespace app {

AutoplayDriver::AutoplayDriver(int levels, double limitSeconds, std::string shotsDir)
    : levels_(levels), limit_(limitSeconds), shots_(std::move(shotsDir)) {}

const std::vector<ReplayEvent>& AutoplayDriver::Frame(eng::World& world, double now, float dt) {
  std::vector<ReplayEvent>& events = events_;
  events.clear();
  if (finished_) return events;
  seen_.Fill(world, &view_);
  for (const autoplay::Milestone& m : report_.Observe(view_, now)) {
    std::printf("%s\n", autoplay::AutoplayReport::Line(m).c_str());
    std::fflush(stdout);
    if (shots_.empty() || !shoot) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%03d-", ++shotCount_);
    // The running number leads the name, so files sort in the order of the milestones: the seventh
    // picture, on planet 2 with slug "win", becomes 007-planet2-win.png.
    pendingShots_.push_back(
        {now + kShotDelay, (std::filesystem::path(shots_) / (number + std::string("planet") + std::to_string(m.planet) + "-" + m.slug + ".png")).string()});
  }
  // A moment after the milestone, when its panel has popped in or its building has risen; all
  // that are left when the run is over.
  const bool over = report_.wins() >= levels_ && report_.planet() > levels_ && view_.menu == autoplay::Menu::Start;
  // Every entry has the same delay, so the front is the earliest. The 1e-9 keeps rounding in the
  // summed time from putting a picture off by a frame.
  while (!pendingShots_.empty() && (over || pendingShots_.front().first <= now + 1e-9)) {
    const std::string path = pendingShots_.front().second;
    // Removed before the attempt, so a picture that fails is reported once and not tried again.
    pendingShots_.erase(pendingShots_.begin());
    if (!shoot(path)) eng::log::Warning("autoplay: the picture " + path + " could not be written");
  }
  // The last planet's win menu pressed and the next planet's start menu up (its new mine built):
  // the run is done.
  if (over) {
    finished_ = true;
    return events;
  }
  // Tested after the win, so a run won in the very frame that reaches the limit does not count as
  // failed. A limit of 0 or less means none.
  if (limit_ > 0 && now >= limit_) {
    failed_ = true;
    finished_ = true;
    return events;
  }
  for (const autoplay::PointerAction& a : bot_.Frame(view_, dt)) {
    ReplayEvent e;
    e.time = now;
    e.kind = a.kind == autoplay::PointerAction::Kind::Down ? ReplayEventKind::Down
             : a.kind == autoplay::PointerAction::Kind::Move ? ReplayEventKind::Move
                                                              : ReplayEventKind::Up;
    // Events hold positions as fractions of the screen: x = 270 on a screen 540 wide becomes 0.5.
    e.position = {static_cast<double>(a.at.x) / view_.screen.x, static_cast<double>(a.at.y) / view_.screen.y};
    e.position = glm::clamp(e.position, glm::dvec2(0), glm::dvec2(1));
    ApplyReplayEvent(e, world);
    events.push_back(e);
  }
  report_.SetTaps(bot_.goodTaps(), bot_.badTaps());
  return events;
}

std::string AutoplayDriver::Progress(double now) const {
  const int stage = report_.stage();
  char buf[160];
  std::snprintf(buf, sizeof buf, "autoplay: planet %d of %d, %s, %.0f s of game time: %s", report_.planet(), levels_,
                stage >= 0 && stage < 7 ? ("tutorial stage " + std::to_string(stage)).c_str() : "after the tutorial", now,
                bot_.goal().c_str());
  return buf;
}

void AutoplayDriver::Print(std::FILE* out, double now) const {
  std::fputs(report_.Summary(now).c_str(), out);
  std::fflush(out);
}

}  // namespace app
