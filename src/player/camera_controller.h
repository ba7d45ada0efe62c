#pragma once
// Chooses the active camera rig of the scene by index, points the rigs at targets, shakes the
// view and colours the sky behind the scene.
//
// Rig indices the game uses: 0 resource collecting, 1 rocket launch, 1..3 flight views chosen at
// random as stages drop, 4 the end of a successful flight.
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render_data.h"
#include "engine/scene_object.h"
#include "engine/subscription.h"
#include "player/color_gradient.h"

namespace game {

class CameraController final : public eng::Component {
 public:
  static CameraController* instance;

  eng::Ref<eng::ImpulseSource> impulseSource;  // on the main camera, found on creation
  eng::Ref<eng::SkyGradient> cameraGradient;   // on the main camera, found on creation
  std::vector<eng::Ref<eng::SceneObject>> cameras;  // rig objects (each with a VirtualCamera), by index
  int currentCamera = 0;
  ColorGradient spaceGradientBG;  // sky along the rocket's climb: ground (0) to the greatest height (1)

  // Switches rig `index` on and every other rig off; an index outside the list switches all off.
  void SetTargetOffset(int index);
  // The next rig, wrapping to 0.
  void SetNextTargetOffset();
  // Field of view (degrees) of the active rig only.
  void SetFOV(float newFOV);
  // Follow and look-at target of every rig.
  void SetNewTarget(eng::SceneObject* target);
  // Shows `tempTarget` for 2 s of game time, then returns to the target rig 0 followed before.
  void SetTemporaryTarget(eng::SceneObject* tempTarget);
  // Sky gradient from one colour: `bgColor` at both ends, 0.1 lighter halfway.
  void SetGradient(eng::vec4 bgColor);
  // Sky for the rocket's height: spaceGradientBG at rockeyPosY / maxRocketPosY (clamped to 0..1;
  // a greatest height of 0 counts as the top).
  void SetSpaceBackground(float rockeyPosY, float maxRocketPosY);
  // One shake impulse along the main camera's forward vector.
  void ShakeCamera();
  // Rig 1, 2 or 3, drawn uniformly.
  void RandomRocketCam();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::VirtualCamera* Rig(int index) const;
  eng::Subscription phaseRig_;  // the gameplay loop's choice of rig at each phase
  bool warnedNoShake_ = false;
  bool warnedNoSky_ = false;
};

}  // namespace game
