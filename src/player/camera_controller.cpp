/*
 * Awake looks up the shake source and the sky gradient on the main camera; Start switches to rig 0
 * and then follows the gameplay loop's rig events. Rig changes pass through SetTargetOffset, which
 * records the index and switches the rig objects to match, and sky changes pass through
 * SetGradient. Missing rigs are skipped silently, while a missing sky or shake source is logged
 * once when first needed.
 */
#include "player/camera_controller.h"

#include <string>

#include "core/gameplay_loop.h"
#include "engine/log.h"
#include "engine/world.h"

namespace game {

CameraController* CameraController::instance = nullptr;

namespace {
constexpr double kTemporaryTargetSeconds = 2;
}  // namespace

void CameraController::Awake() {
  instance = this;
  eng::Camera* main = eng::Camera::Main(world());
  if (!main) {
    eng::log::Warning("CameraController found no main camera; no shake and no sky gradient");
    return;
  }
  impulseSource = main->gameObject()->GetComponent<eng::ImpulseSource>();
  cameraGradient = main->gameObject()->GetComponent<eng::SkyGradient>();
}

void CameraController::OnDestroy() {
  if (instance == this) instance = nullptr;
  phaseRig_.Cancel();
}

void CameraController::Start() {
  // Gives the scene a defined rig even when there is no gameplay loop to send one.
  SetTargetOffset(0);
  if (GameplayLoop* loop = GameplayLoop::instance)
    phaseRig_ = eng::Subscription(*loop, loop->cameraRigEvent, [this](int index) { SetTargetOffset(index); });
}

void CameraController::Update() {
  if (world().input().GetDeveloperKeyDown("space")) ShakeCamera();
}

// currentCamera can hold an index outside the list, so the range is checked here and callers must
// test for null.
eng::VirtualCamera* CameraController::Rig(int index) const {
  if (index < 0 || index >= static_cast<int>(cameras.size()) || !cameras[index]) return nullptr;
  return cameras[index]->GetComponent<eng::VirtualCamera>();
}

void CameraController::SetTargetOffset(int index) {
  currentCamera = index;
  for (int i = 0; i < static_cast<int>(cameras.size()); ++i)
    if (cameras[i]) cameras[i]->SetActive(i == index);
}

void CameraController::SetNextTargetOffset() {
  // With 5 rigs, index 4 is followed by 0.
  int next = currentCamera + 1;
  if (next >= static_cast<int>(cameras.size())) next = 0;
  SetTargetOffset(next);
}

void CameraController::SetFOV(float newFOV) {
  if (eng::VirtualCamera* rig = Rig(currentCamera)) rig->fieldOfView = newFOV;
}

void CameraController::SetNewTarget(eng::SceneObject* target) {
  for (int i = 0; i < static_cast<int>(cameras.size()); ++i) {
    if (eng::VirtualCamera* rig = Rig(i)) {
      rig->follow = target;
      rig->lookAt = target;
    }
  }
}

void CameraController::SetTemporaryTarget(eng::SceneObject* tempTarget) {
  const eng::VirtualCamera* first = Rig(0);
  // Read before SetNewTarget overwrites it, so that the delayed call can put it back.
  eng::Ref<eng::SceneObject> previous = first ? first->follow : nullptr;
  SetNewTarget(tempTarget);
  After(kTemporaryTargetSeconds, [this, previous] { SetNewTarget(previous.get()); });
}

void CameraController::SetGradient(eng::vec4 bgColor) {
  const eng::vec3 c(bgColor);
  // The alpha of bgColor is dropped, as all three alpha keys are 1. A red of 0.4 gives 0.4 at the
  // bottom, 0.5 in the middle and 0.4 at the top.
  const ColorGradient sky({{c, 0}, {c + eng::vec3(0.1f), 0.5f}, {c, 1}}, {{1, 0}, {1, 0.5f}, {1, 1}});
  eng::SkyGradient* target = cameraGradient.get();
  if (!target) {
    if (!warnedNoSky_) eng::log::Warning("CameraController has no sky gradient to colour");
    warnedNoSky_ = true;
    return;
  }
  target->bottom = sky.Evaluate(0);
  target->middle = sky.Evaluate(0.5f);
  target->top = sky.Evaluate(1);
}

void CameraController::SetSpaceBackground(float rockeyPosY, float maxRocketPosY) {
  // The test avoids a division by zero. A height of 250 out of 1000 samples the gradient at 0.25.
  const float height = maxRocketPosY == 0 ? 1.0f : rockeyPosY / maxRocketPosY;
  SetGradient(spaceGradientBG.Evaluate(height));
}

void CameraController::ShakeCamera() {
  eng::ImpulseSource* source = impulseSource.get();
  if (!source) {
    if (!warnedNoShake_) eng::log::Warning("CameraController has no impulse source; the camera does not shake");
    warnedNoShake_ = true;
    return;
  }
  source->GenerateImpulse(source->gameObject()->forward());
}

void CameraController::RandomRocketCam() { SetTargetOffset(world().random().Range(1, 4)); }

}  // namespace game
