/*
 * Passes an impulse on to the camera rig system as a shake; force scales the strength but leaves
 * the duration alone.
 */
#include "engine/impulse_source.h"

#include "engine/camera_rig_system.h"
#include "engine/log.h"
#include "engine/world.h"

namespace eng {

void ImpulseSource::GenerateImpulse(float force) {
  CameraRigSystem* rigs = world().GetSystem<CameraRigSystem>();
  if (!rigs) {
    log::Warning("ImpulseSource: no camera rig system in the world; the shake is skipped");
    return;
  }
  rigs->AddShake(amplitude * force, duration);
}

}  // namespace eng
