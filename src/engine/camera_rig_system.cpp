/*
 * Picks one registered rig per frame, advances it and writes the resulting pose to the main
 * camera. Rigs enter and leave through Register and Unregister, and stamps settle ties of
 * priority. The blended pose is kept apart from the shaken one, so that shakes never feed into a
 * later blend by way of unshaken_.
 */
#include "engine/camera_rig_system.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/virtual_camera.h"
#include "engine/world.h"

namespace eng {

namespace {

// Frequencies (Hz) of the two sines the shake moves along the camera's right and up axes;
// unrelated so the path does not repeat within a shake.
constexpr float kShakeHzX = 14.0f;
constexpr float kShakeHzY = 17.3f;
// Frame times summed in float fall just short of exact multiples.
constexpr float kTimeTolerance = 1e-5f;

// Maps 0..1 to 0..1 with a slow start and end: 0.25 gives about 0.15, 0.5 gives 0.5.
float SineInOut(float t) { return 0.5f - 0.5f * std::cos(glm::pi<float>() * t); }

CameraPose Blend(const CameraPose& a, const CameraPose& b, float t) {
  return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

}  // namespace

CameraRigSystem::CameraRigSystem(World& world) : world_(world) {
  // Picks up rigs that were already enabled before this system existed.
  world_.ForEachObject(
      [this](SceneObject& o) {
        for (VirtualCamera* v : o.GetComponents<VirtualCamera>())
          if (v->isActiveAndEnabled()) Register(v);
      },
      false);
}

void CameraRigSystem::Register(VirtualCamera* rig) {
  // The stamp is renewed even for a rig already in the list, which is how it moves ahead of others
  // with equal priority.
  rig->stamp_ = NextStamp();
  for (const auto& r : rigs_)
    if (r == rig) return;
  rigs_.emplace_back(rig);
}

void CameraRigSystem::Unregister(VirtualCamera* rig) {
  std::erase_if(rigs_, [&](const Ref<VirtualCamera>& r) { return !r || r == rig; });
}

VirtualCamera* CameraRigSystem::PickLive() const {
  VirtualCamera* best = nullptr;
  for (const auto& ref : rigs_) {
    VirtualCamera* v = ref.get();
    if (!v || !v->isActiveAndEnabled()) continue;
    if (!best || v->priority > best->priority || (v->priority == best->priority && v->stamp_ > best->stamp_)) best = v;
  }
  return best;
}

VirtualCamera* CameraRigSystem::liveRig() const { return PickLive(); }

void CameraRigSystem::AddShake(float amplitude, float duration) {
  // ShakeOffset divides by the duration, so zero must not get into the list.
  if (duration <= 0 || amplitude == 0) return;
  shakes_.push_back({amplitude, duration, 0});
}

vec2 CameraRigSystem::ShakeOffset() const {
  vec2 sum(0);
  for (const Shake& s : shakes_) {
    // The strength falls with the square of the time left: amplitude 0.4 halfway through its
    // duration gives 0.4 * 0.5 * 0.5 = 0.1.
    const float left = 1 - s.age / s.duration;
    const float envelope = s.amplitude * left * left;
    sum += envelope * vec2(std::sin(glm::two_pi<float>() * kShakeHzX * s.age), std::sin(glm::two_pi<float>() * kShakeHzY * s.age));
  }
  return sum;
}

void CameraRigSystem::LateUpdate() {
  const Time& time = world_.time();
  const float dt = useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  for (Shake& s : shakes_) s.age += dt;
  // Finished shakes go before ShakeOffset runs; past its duration the squared envelope would grow
  // again.
  std::erase_if(shakes_, [](const Shake& s) { return s.age + kTimeTolerance >= s.duration; });

  Camera* camera = Camera::Main(world_);
  VirtualCamera* live = PickLive();
  if (live != live_.get()) {
    if (live) {
      // From the last blended pose if a rig was driving the camera, else from wherever the
      // camera stands now.
      blending_ = everLive_ && blendTime > 0;
      blendFrom_ = live_ || !camera ? unshaken_ : camera->pose();
      // The switch frame adds no time, so a blend starts exactly at blendFrom_.
      blendElapsed_ = 0;
      live->Snap();
      everLive_ = true;
    } else {
      blending_ = false;
    }
    live_ = live;
  } else if (blending_) {
    blendElapsed_ += dt;
  }
  if (!live) return;

  // The rig advances during a blend too, so the blend heads for its current pose.
  CameraPose p = live->Advance(dt);
  if (blending_) {
    if (blendElapsed_ + kTimeTolerance >= blendTime)
      blending_ = false;
    else
      p = Blend(blendFrom_, p, SineInOut(blendElapsed_ / blendTime));
  }
  // Stored before the shake is added, because a switch may use it as the start of the next blend.
  unshaken_ = p;
  const vec2 shake = ShakeOffset();
  // Rotating the offset by the final rotation keeps the shake across the view.
  p.position += p.rotation * vec3(shake, 0);
  pose_ = p;
  if (camera) {
    camera->gameObject()->SetPositionAndRotation(p.position, p.rotation);
    camera->fieldOfView = p.fieldOfView;
  }
}

void CameraRigSystem::OnSceneUnloaded() {
  std::erase_if(rigs_, [](const Ref<VirtualCamera>& r) { return !r; });
  // Forgetting the live rig makes even one that survives the load count as new, so it is snapped
  // and, with everLive_ false, taken without a blend.
  live_.reset();
  everLive_ = false;
  blending_ = false;
  shakes_.clear();
}

}  // namespace eng
