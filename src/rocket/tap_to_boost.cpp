/*
 * Runs the flight's timing game. Update drains the bar by game time and mirrors it in two images,
 * then looks for a press. Tap compares the last drawn ratio with the zone and either drops a
 * module and schedules the next bar, or calls Fail, which an empty bar also reaches. Finish asks
 * the GameManager for the win, Fail for the loss. The bar stands still between rounds, and failed_
 * and finished_ keep a pending pause step from drawing another one.
 */
#include "rocket/tap_to_boost.h"

#include <algorithm>
#include <limits>

#include "core/game_manager.h"
#include "core/instance.h"
#include "engine/collider.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/rigidbody.h"
#include "engine/tween_system.h"
#include "engine/ui_system.h"
#include "engine/world.h"
#include "player/camera_controller.h"
#include "resources/scale_resource.h"
#include "rocket/rocket.h"
#include "rocket/thruster.h"
#include "services/sfx_controller.h"

namespace game {

namespace {
constexpr int kFinishCameraRig = 4;
constexpr float kWinDelaySeconds = 3;
constexpr float kGameOverDelaySeconds = 1;
// Bar seconds summed from float frame times fall just short of exact multiples.
constexpr float kTimerTolerance = 1e-5f;

// A box around the rocket's parts, in the rocket's own axes, so that it tumbles on its shape.
void FitBox(eng::SceneObject& rocket, eng::BoxCollider& box) {
  // Starting from inverted extremes lets the first part set both corners, wherever it lies
  // relative to the rocket's origin.
  eng::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const auto& child : rocket.children()) {
    const auto* scale = child->GetComponent<ScaleResource>();
    const eng::vec3 half = 0.5f * (scale ? scale->GetCurrentScale() : child->lossyScale());
    const eng::vec3 at = rocket.InverseTransformPoint(child->position());
    lo = glm::min(lo, at - half);
    hi = glm::max(hi, at + half);
  }
  // Without parts the corners are still inverted and would give a negative size, so the box keeps
  // the size it has.
  if (rocket.childCount() == 0) return;
  box.SetSize(hi - lo);
  box.SetCenter(0.5f * (lo + hi));
}
}  // namespace

void TapToBoost::Start() {
  if (!rocket) {
    eng::SceneObject* tagged = world().FindWithTag("Rocket");
    rocket = tagged ? tagged->GetComponent<Rocket>() : nullptr;
  }
  if (!rocket && !warnedNoRocket_) {
    warnedNoRocket_ = true;
    eng::log::Warning("tap controls found no object tagged \"Rocket\" with a Rocket; taps boost nothing");
  }
  ResetUI();
  // This has to follow ResetUI, which draws a random drain rate; later bars keep the drawn one.
  timerSpeed = firstRoundTimerSpeed;
}

void TapToBoost::ResetUI() {
  eng::Random& random = world().random();
  totalTime = std::max(kMinTotalTime, random.Range(minTotalTime, maxTotalTime));
  thresholdTime = random.Range(minThresholdTime, maxThresholdTime);
  timerSpeed = random.Range(minTimerSpeed, maxTimerSpeed);
  // Both times are in bar seconds, so the drain rate plays no part: a zone of 0.5 on a bar of 2
  // gives 0.25, the lowest quarter. The floor on totalTime rules out a division by zero.
  thresholdRatio = thresholdTime / totalTime;
  if (thresholdZone) thresholdZone->fillAmount = thresholdRatio;
  if (bar) bar->fillAmount = 1;
  timer = totalTime;
  barRatio = 1;
}

void TapToBoost::Update() {
  if (failed_ || !rocket) return;
  if (activeTimer) {
    timer -= world().deltaTime() * timerSpeed;
    barRatio = timer / totalTime;
    if (bar) bar->fillAmount = barRatio;
    // Inside the zone its image shrinks along with the bar: with a ratio of 0.25 and the bar at
    // 0.1, both are filled to 0.1.
    if (thresholdZone) thresholdZone->fillAmount = std::min(thresholdRatio, barRatio);
    if (timer <= kTimerTolerance) {
      activeTimer = false;
      Fail();
      return;
    }
  }
  if (TapThisFrame()) Tap();
}

bool TapToBoost::TapThisFrame() const {
  const eng::Input& input = world().input();
  if (!input.GetMouseButtonDown(0)) return false;
  // A frozen game (the pause menu) takes no taps, and a press on a button is the button's.
  if (world().timeScale() == 0) return false;
  const auto* ui = world().GetSystem<eng::UISystem>();
  return !(ui && ui->ButtonAt(input.mousePosition()));
}

void TapToBoost::Tap() {
  if (failed_ || !rocket) return;
  // Stopping the drain freezes barRatio, so another tap during the pause is judged against the
  // same value and, being in the zone, drops another module.
  activeTimer = false;
  // The zone's fill equals the bar's exactly when the bar has reached the zone.
  if (barRatio > thresholdRatio) {
    Fail();
    return;
  }
  rocket->DropModule();
  goodTapEvent.Invoke();
  if (CameraController::instance) CameraController::instance->ShakeCamera();
  ShowBar(false);
  // The capsule is part of this count, so less than 2 means that no module is left to drop.
  if (rocket->ModulesLeft() < 2) {
    Finish();
    return;
  }
  // One pause at a time: a quick second tap replaces the pending one.
  nextBarTask.Cancel();
  nextBarTask = After(waitTimeBetweenDrops, [this] {
    if (failed_ || finished_ || !rocket || rocket->ModulesLeft() < 2) return;
    ResetUI();
    ShowBar(true);
    activeTimer = true;
  });
}

void TapToBoost::Finish() {
  finished_ = true;
  nextBarTask.Cancel();
  // A separate object at the rocket's present position gives the camera a fixed point to look at
  // while the rocket moves on.
  eng::SceneObject* target = world().CreateObject("Finish Camera Target");
  target->SetPosition(rocket->gameObject()->position());
  if (CameraController* camera = CameraController::instance) {
    camera->SetTargetOffset(kFinishCameraRig);
    camera->SetNewTarget(target);
  }
  if (GameManager::instance)
    GameManager::instance->DelayWin(kWinDelaySeconds);
  else
    eng::log::Warning("no GameManager in the scene; the finished flight wins nothing");
}

void TapToBoost::Fail() {
  if (failed_) return;
  // Set before failedEvent, so that a listener calling Fail or Tap returns at once instead of
  // causing a second loss.
  failed_ = true;
  activeTimer = false;
  failedEvent.Invoke();
  nextBarTask.Cancel();
  if (Rocket* r = rocket.get()) {
    r->Stop();
    if (CameraController::instance) CameraController::instance->ShakeCamera();
    if (Thruster* thruster = r->GetLastModuleThruster()) thruster->Stop();
    eng::SceneObject* body = r->gameObject();
    const eng::SceneObject* bottom = r->GetLastModuleTransform();
    const eng::vec3 at = bottom ? bottom->position() : body->position();
    if (rocketModuleExplosion)
      world().Instantiate(rocketModuleExplosion, at, eng::quat(1, 0, 0, 0));
    else
      eng::log::Warning("tap controls have no explosion template; the rocket fails without one");
    auto* rb = body->GetComponent<eng::Rigidbody>();
    if (!rb) rb = body->AddComponent<eng::Rigidbody>();
    FitBox(*body, *body->AddComponent<eng::BoxCollider>());
    rb->AddTorque(failRocketTorque * failRocketTorqueStrength, eng::ForceMode::Impulse);
  }
  if (GameManager::instance)
    GameManager::instance->DelayGameOver(kGameOverDelaySeconds);
  else
    eng::log::Warning("no GameManager in the scene; the failed flight loses nothing");
  if (SFXController* sfx = Instance<SFXController>("the failed flight makes no sound")) {
    sfx->StopSound("Thruster");
    sfx->PlaySound("Fail");
  }
  gameObject()->SetActive(false);
}

void TapToBoost::ShowBar(bool shown) {
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!uiHolder || !tweens) return;
  tweens->Scale(uiHolder.get(), shown ? 1.0f : 0.0f, uiAnimationTime).SetEase(eng::Ease::InOutSine);
}

}  // namespace game
