#pragma once
// The rocket: the object tagged "Rocket" that parents the capsule and the modules (capsule
// first, the newest module last, at the bottom). Once complete it launches, climbs straight up
// on the engine of its bottom part while spinning slowly, and drops its bottom module at every
// good boost tap.
//
//   On the pad  -> Climbing          0.5 s after the part count reaches ModulesRequired, in play
//   Climbing    -> Stopped, falling  a failed boost (Stop; the tap game adds the body)
#include "core/launchable.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/subscription.h"
#include "engine/tasks.h"

namespace game {

class RocketBuilding;
class Thruster;

class Rocket final : public eng::Component, public Launchable {
 public:
  int modulesRequired = 4;  // modules the rocket needs, not counting the capsule
  int currentModuleCount = 0;  // parts still attached in flight
  float maxPosY = 0;        // height at which the sky is fully space (scene setting)
  float maxSpeed = 4;       // climb speed at which acceleration stops, units per second
  float acceleration = 0;   // units per second squared (scene setting)
  float speed = 0;          // current climb speed
  bool launched = false;
  bool stopped = false;     // stopped by a failed boost
  eng::Ref<eng::SceneObject> lastModule;  // the bottom part: the rocket's last child
  eng::Ref<Thruster> lastModuleThruster;
  eng::vec3 rotationDir{0};   // axis weights of the spin in flight (scene setting)
  float rotationSpeed = 0;    // degrees per second (scene setting)
  eng::vec3 moduleDroppedTorque{0};  // angular impulse direction on a dropped module, world axes
  float moduleDroppedTorqueStrength = 0;
  eng::vec3 moduleDroppedForce{0};   // impulse direction on a dropped module, used normalised
  float moduleDroppedForceStrength = 0;

  // Parts the complete rocket has: the configured modules and the capsule.
  int ModulesRequired() const { return modulesRequired + 1; }
  int GetRequiredModulesCount() const { return ModulesRequired(); }
  // Called 0.5 s after every module is added. A complete rocket in play hands itself to
  // GameplayLoop.RocketLaunch; one complete before play launches 0.5 s after play starts.
  // Nothing happens once launched.
  void ModuleAdded(RocketBuilding* rocketBuilding);
  // Starts the flight: unparented, the bottom part's engine on, the camera on it, the resource
  // counters hidden.
  void Launch() override;
  // Drops the bottom module with an impulse and a spin, unless only the capsule is left; in
  // every case switches the camera view and starts the new bottom part's engine.
  void DropModule();
  int ModulesLeft() const { return currentModuleCount; }
  void Stop();
  Thruster* GetLastModuleThruster() const { return lastModuleThruster.get(); }
  eng::SceneObject* GetLastModuleTransform() const { return lastModule.get(); }

  // The climb, every physics step while launched and not stopped.
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // The bottom part becomes lastModule; the camera follows it and its engine starts.
  void TakeBottomPart();
  eng::Subscription launchAtPlay_;
  eng::TaskHandle launchTask_;
  bool warnedNoCamera_ = false;
};

}  // namespace game
