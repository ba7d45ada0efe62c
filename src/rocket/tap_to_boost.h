#pragma once
// The flight's timing game, on the tap controls' object (switched on at the launch). A bar
// drains; a tap while it is inside the zone at its lower end drops the rocket's bottom module,
// and after a pause a new bar is drawn. A tap above the zone, or no tap before the bar runs out,
// blows the rocket up and the level is lost a second later. When only the capsule is left the
// camera parks and the level is won 3 s of real time later.
//
// A press on an interface button or while the time scale is 0 is no tap. Only one pause step is
// ever pending, and it draws nothing once the flight has finished or failed.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/tasks.h"
#include "engine/template.h"
#include "engine/ui.h"

namespace game {

class Rocket;

class TapToBoost final : public eng::Component {
 public:
  // Bars shorter than this (bar seconds) are drawn at this length.
  static constexpr float kMinTotalTime = 0.05f;

  eng::Ref<Rocket> rocket;  // the object tagged "Rocket", found when the component first runs
  eng::Template rocketModuleExplosion;
  eng::vec3 failRocketTorque{0};  // angular impulse direction on failure
  float failRocketTorqueStrength = 0;
  float totalTime = 0;  // length of the current bar, bar seconds
  float minTotalTime = 0, maxTotalTime = 0;
  float timer = 0;  // bar seconds left
  float minTimerSpeed = 0, maxTimerSpeed = 0;
  float timerSpeed = 0;  // bar seconds drained per second of game time
  float firstRoundTimerSpeed = 0;  // drain rate of a flight's first bar
  float waitTimeBetweenDrops = 0;  // pause after a good tap, seconds of game time
  float thresholdTime = 0;  // size of the zone, bar seconds
  float minThresholdTime = 0, maxThresholdTime = 0;
  float thresholdRatio = 0;  // thresholdTime / totalTime
  bool activeTimer = true;   // the bar is draining
  eng::Ref<eng::SceneObject> uiHolder;  // holds bar and zone; scaled to show or hide them
  eng::Ref<eng::Image> bar;             // fill 1 = full
  eng::Ref<eng::Image> thresholdZone;   // drawn from the empty end of the bar
  float barRatio = 0;  // timer / totalTime as last drawn
  float uiAnimationTime = 0;  // seconds to show or hide the bar
  eng::TaskHandle nextBarTask;  // the pending pause step
  eng::Event<> goodTapEvent;    // a tap in the zone dropped a module
  eng::Event<> failedEvent;     // the flight failed

  // Finds the rocket and draws the first bar, which drains at firstRoundTimerSpeed.
  void Start() override;
  void Update() override;

  // Draws a new bar: length, zone and drain rate at random from their ranges.
  void ResetUI();
  // Judges a tap against the bar as last drawn.
  void Tap();
  // Blows the rocket up: it stops and tumbles, the game is lost 1 s of real time later, and the
  // tap controls switch off.
  void Fail();
  bool failed() const { return failed_; }
  // Only the capsule is left: the win has been asked for.
  bool finished() const { return finished_; }

 private:
  bool TapThisFrame() const;
  void Finish();
  void ShowBar(bool shown);
  bool failed_ = false;
  bool finished_ = false;
  bool warnedNoRocket_ = false;
};

}  // namespace game
