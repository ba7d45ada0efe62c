#pragma once
// The phase of play: driving the rover to collect resources, then the rocket launch.
#include "core/execution_order.h"
#include "core/gameplay_state.h"
#include "core/launchable.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class GameplayLoop final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = order::kGameplayLoop;
  static GameplayLoop* instance;

  GameplayState gameplayState = GameplayState::Not_Started;
  eng::Ref<eng::SceneObject> joystickController;
  eng::Ref<eng::SceneObject> rover;
  eng::Ref<eng::SceneObject> tapController;
  // The camera set-up each phase selects: 0 to collect resources, 1 at the launch. The camera
  // controller subscribes itself.
  eng::Event<int> cameraRigEvent;
  // The stars fade in at the launch; the scene subscribes its sky.
  eng::Event<> showStarsEvent;

  GameplayState GetGameplayState() const { return gameplayState; }
  // Subscribed to the start of play: the driving view (camera rig 0).
  void ResourceCollecting();
  void Transition();
  // The rocket on the launch pad has all its modules: the rover and joystick give way to the tap
  // control, the stars come out and the camera takes the launch view (rig 1).
  void RocketLaunch(Launchable* rocket);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
