#pragma once
// A player made of rules: each frame it looks at the PlayerView and answers with pointer actions,
// as a finger on the screen would. It taps to start, drags the joystick towards what it wants
// (around buildings in the way), drills blocks for the coal and iron still needed, picks up lumps
// near it, builds on spots it can pay for, feeds the generators by standing in their zones, takes
// their products, carries modules to the rocket, taps when the flight's bar is in the green and
// presses the end menus' buttons. After the tutorial it builds the shops when it has spare coal
// and iron, sells what piles up and buys upgrades it can afford.
//
// What it knows beyond the view is what a player learns by playing: which place takes what, the
// recipes the generators' panels show, and that the tutorial's counts are to be met together.
#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/player_view.h"
#include "autoplay/pointer_action.h"

namespace autoplay {

class AutoplayBot {
 public:
  // One frame of `dt` seconds has passed since the last call: what the finger does now (kept
  // until the next call).
  const std::vector<PointerAction>& Frame(const PlayerView& view, float dt);

  // What it is after now, for the progress line ("mining iron", "feeding coal", ...).
  const std::string& goal() const { return goalText_; }
  int goodTaps() const { return goodTaps_; }
  int badTaps() const { return badTaps_; }

  // A building's outline on the screen, as the way round it sees it.
  struct Quad {
    Pixel c[4];
    Pixel edge[4];  // from corner i to the next
    Pixel center;
    // Bit i set: the point lies left of edge i (from corner i to the next). The way round asks
    // each corner of its graph once instead of once for every line it tries.
    unsigned Sides(Pixel p) const;
    static bool Inside(unsigned sides) { return sides == 0 || sides == 15; }
    // The line from a to b (given as b - a) crosses it, or ends in it; with both ends' Sides.
    bool Blocks(Pixel a, unsigned sidesA, Pixel ab, unsigned sidesB) const;
  };

 private:
  enum class Goal { None, Mine, Pick, Build, Feed, Take, Load, Shop };
  struct Plan {
    Goal goal = Goal::None;
    PlaceKind place = PlaceKind::LaunchPadSpot;
    std::uintptr_t id = 0;  // the block or lump
    int sell = -1;          // the resource shop: 0 coal, 1 iron, 2 batteries
    bool Same(const Plan& o) const { return goal == o.goal && place == o.place && id == o.id && sell == o.sell; }
  };

  void Tap(Pixel at, std::vector<PointerAction>* out);
  void Release(std::vector<PointerAction>* out);
  void Flight(const PlayerView& view, std::vector<PointerAction>* out);
  void Menus(const PlayerView& view, std::vector<PointerAction>* out);
  void Shop(const PlayerView& view, std::vector<PointerAction>* out);
  void Play(const PlayerView& view, std::vector<PointerAction>* out);
  Plan Choose(const PlayerView& view);
  bool InZone(const PlayerView& view) const;
  bool StayDone(const PlayerView& view) const;
  int StayCount(const PlayerView& view) const;
  void DriveTo(const PlayerView& view, Pixel target, std::vector<PointerAction>* out);
  Pixel Detour(const PlayerView& view, Pixel target);
  Pixel Anchor(const PlayerView& view) const;
  bool Avoided(std::uintptr_t id) const;
  void Avoid(std::uintptr_t id, float seconds);

  float time_ = 0;  // seconds of frames seen
  float dt_ = 0;
  int lastStage_ = 0;  // the tutorial stage of the last panel seen (panels pop out between stages)
  int coalReserve_ = 0;  // coal kept back from the battery generator for a spot to come
  float pxPerUnit_ = 30;  // the rover's length of one unit on the screen, from its heading
  // The finger: down or not, where it went down, and a tap's lift due next frame.
  Pixel lastPress_{0};
  bool held_ = false;
  bool releaseNext_ = false;
  float menuWait_ = 0;
  float nextTapAt_ = 0;
  // The flight: one tap per bar.
  bool tappedThisBar_ = false;
  float zoneSeen_ = 0;  // the green zone's size, seen before the bar reached it
  bool awaitingVerdict_ = false;
  int goodTaps_ = 0, badTaps_ = 0;

  Plan plan_;
  float planSince_ = 0;
  float replanAt_ = 0;
  // Standing in a zone: since when the counts last changed.
  int stayCount_ = -1;
  float stayChangedAt_ = 0;
  float stayArrivedAt_ = -1;
  // Progress watch: the nearest the rover came to its target, and when; the parts left in view
  // and when one was last drilled.
  float bestDistance_ = 0;
  float closerAt_ = 0;
  int lastPartsLeft_ = -1;
  float minedAt_ = 0;
  float dodgeUntil_ = 0;
  Pixel dodgeDir_{0};
  int dodgeSide_ = 1;
  std::vector<std::pair<std::uintptr_t, float>> avoid_;  // blocks and lumps given up on, until a time
  bool shopDone_ = false;
  float shopLeftAt_ = -100;
  std::string goalText_ = "starting";
  // Room kept from frame to frame: the frame's actions and the way round buildings.
  std::vector<PointerAction> actions_;
  std::vector<Quad> walls_;
  std::vector<const ViewObstacle*> grownFrom_;  // by wall
  std::vector<unsigned char> ends_;  // by wall: the rover's Quad::Sides, then the target's
  std::vector<Pixel> nodes_;
  std::vector<unsigned char> sides_;  // by node, then wall: Quad::Sides
  std::vector<unsigned char> walled_;  // by node: inside a wall
  std::vector<float> dist_;
  std::vector<std::size_t> from_;
  std::vector<std::size_t> open_;
  std::vector<std::size_t> path_;
};

}  // namespace autoplay
