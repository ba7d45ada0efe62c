/*
 * Takes the rocket from its last added part through its flight. ModuleAdded decides when a
 * complete rocket may go: during play it passes itself to GameplayLoop, before play it waits for
 * the start event. Launch sets the part count and TakeBottomPart picks the part that gets the
 * camera and the engine; FixedUpdate then climbs while DropModule removes parts from below. The
 * last child is taken as the bottom part, so the order of the children matters.
 */
#include "rocket/rocket.h"

#include "core/game_manager.h"
#include "core/gameplay_loop.h"
#include "core/instance.h"
#include "engine/log.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "player/camera_controller.h"
#include "resources/inventory.h"
#include "resources/transition_resource.h"
#include "rocket/rocket_building.h"
#include "rocket/thruster.h"
#include "services/sfx_controller.h"

namespace game {

namespace {
constexpr double kLaunchAfterPlayStarts = 0.5;
}  // namespace

// Both callbacks capture this object, so they must not outlive it.
void Rocket::OnDestroy() {
  launchAtPlay_.Cancel();
  launchTask_.Cancel();
}

void Rocket::ModuleAdded(RocketBuilding* rocketBuilding) {
  // Every module schedules its own check: once the flight has begun, later checks find nothing.
  if (launched || !rocketBuilding || rocketBuilding->GetRocketModulesCount() < ModulesRequired()) return;
  GameManager* gm = GameManager::instance;
  if (!gm) {
    eng::log::Warning("no GameManager in the scene; the complete rocket does not launch");
    return;
  }
  switch (gm->CurrentGameState()) {
    case GameState::Play:
      if (GameplayLoop::instance)
        GameplayLoop::instance->RocketLaunch(this);
      else
        eng::log::Warning("no GameplayLoop in the scene; the complete rocket does not launch");
      return;
    case GameState::Start: {
      // Rebuilt complete from a save: it waits for play, so the tap that starts play is no boost.
      if (launchAtPlay_.active()) return;
      eng::Ref<RocketBuilding> building(rocketBuilding);
      launchAtPlay_ = eng::Subscription(*gm, gm->gameStartedEvent, [this, building] {
        // A repeated start event restarts the delay instead of adding a second launch.
        launchTask_.Cancel();
        launchTask_ = After(kLaunchAfterPlayStarts, [this, building] {
          // Ended before ModuleAdded repeats its checks: if the state is Start again, it can
          // subscribe anew instead of stopping at active().
          launchAtPlay_.Cancel();
          if (building) ModuleAdded(building.get());
        });
      });
      return;
    }
    case GameState::Win:
    case GameState::GameOver: return;
  }
}

void Rocket::Launch() {
  if (launched) return;
  launched = true;
  gameObject()->SetParent(nullptr, true);
  // The count comes from the configured total, not from the children: 4 modules give 5 parts, so
  // four drops leave the capsule.
  currentModuleCount = ModulesRequired();
  TakeBottomPart();
  if (Inventory::instance)
    Inventory::instance->ToggleResourceUI(false);
  else
    eng::log::Warning("no Inventory in the scene; the resource counters stay as they are at the launch");
  if (SFXController* sfx = Instance<SFXController>("the rocket launches without sound")) {
    sfx->PlaySound("Rocket Launch");
    sfx->PlaySound("Thruster");
  }
}

void Rocket::TakeBottomPart() {
  eng::SceneObject* self = gameObject();
  lastModule = self->GetChild(self->childCount() - 1);
  lastModuleThruster = lastModule ? lastModule->GetComponent<Thruster>() : nullptr;
  if (CameraController::instance) {
    CameraController::instance->SetNewTarget(lastModule.get());
  } else if (!warnedNoCamera_) {
    warnedNoCamera_ = true;
    eng::log::Warning("no CameraController in the scene; the camera does not follow the rocket");
  }
  if (lastModuleThruster) lastModuleThruster->StartEngine();
}

void Rocket::DropModule() {
  if (currentModuleCount > 1) {
    if (SFXController* sfx = Instance<SFXController>("the \"Module Dropped\" sound is not played")) sfx->PlaySound("Module Dropped");
    --currentModuleCount;
    eng::SceneObject* self = gameObject();
    if (eng::SceneObject* dropped = self->GetChild(self->childCount() - 1)) {
      // Must happen before TakeBottomPart looks up the last child, or it would pick this same
      // module again.
      dropped->SetParent(nullptr, true);
      // This still refers to the dropped module's engine; TakeBottomPart replaces it below.
      if (lastModuleThruster) lastModuleThruster->Stop();
      if (auto* transition = dropped->GetComponent<TransitionResource>()) {
        eng::Rigidbody* body = transition->AddPhysics();
        // A zero direction stays zero instead of turning into a not-a-number push.
        body->AddForce(eng::SafeNormalize(moduleDroppedForce) * moduleDroppedForceStrength, eng::ForceMode::Impulse);
        body->AddTorque(moduleDroppedTorque * moduleDroppedTorqueStrength, eng::ForceMode::Impulse);
      } else {
        eng::log::Warning("dropped module '" + dropped->name + "' has no TransitionResource; it gets no physics");
      }
    }
  }
  if (CameraController::instance) CameraController::instance->RandomRocketCam();
  TakeBottomPart();
}

// The launched flag stays true, so neither Launch nor ModuleAdded starts a second flight.
void Rocket::Stop() {
  stopped = true;
  speed = 0;
}

void Rocket::FixedUpdate() {
  if (!launched || stopped) return;
  const float dt = world().deltaTime();
  // The limit is tested before the addition, so speed can end slightly above it: 3.99 with
  // acceleration 2 and a 0.02 s step becomes 4.03, and then stays there.
  if (speed < maxSpeed) speed += acceleration * dt;
  eng::SceneObject* self = gameObject();
  // The climb follows the world's up axis, so the spin does not bend the path.
  self->SetPosition(self->position() + eng::vec3(0, 1, 0) * speed * dt);
  self->SetRotation(self->rotation() * eng::FromEuler(rotationDir * rotationSpeed * dt));
  if (CameraController::instance) CameraController::instance->SetSpaceBackground(self->position().y, maxPosY);
}

}  // namespace game
