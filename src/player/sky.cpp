/*
 * Start measures the camera distance and records the first star's alpha before hiding the stars,
 * Update places and turns the dome again each frame, and ShowStars fades the alphas to the
 * recorded value. ShowStars relies on Start having run: until then defaultStarColor is still its
 * initial opaque white.
 */
#include "player/sky.h"

#include <cmath>

#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr float kShowStarsSeconds = 2;

// A dome's stars are white; only their alpha is set per dome.
eng::vec4 ColorOf(const eng::StarDome& dome) { return eng::vec4(1, 1, 1, dome.alpha); }
}  // namespace

void Sky::Start() {
  camera = world().FindWithTag(camTag);
  if (camera) {
    distanceFromCamera = glm::distance(camera->position(), gameObject()->position());
  } else {
    eng::log::Warning("Sky found no camera tagged \"" + camTag + "\"; the stars stay where they are");
    // Keeps Update from reporting the same missing camera again.
    warnedNoCamera_ = true;
  }
  if (stars.empty() || !stars.front()) {
    eng::log::Warning("Sky has no stars");
  } else {
    // Has to be read before the loop below zeroes the alphas, or ShowStars would fade from 0 to 0.
    defaultStarColor = ColorOf(*stars.front());
  }
  invisibleStarColor = eng::vec4(eng::vec3(defaultStarColor), 0);
  for (const auto& star : stars)
    if (star) star->alpha = invisibleStarColor.a;
}

void Sky::Update() {
  eng::SceneObject* cam = camera.get();
  if (!cam) {
    if (!warnedNoCamera_) eng::log::Warning("Sky lost its camera; the stars stay where they are");
    warnedNoCamera_ = true;
    return;
  }
  eng::SceneObject* dome = gameObject();
  const eng::vec3 forward = cam->forward();
  // Face along the camera's view, keeping only the turn about the vertical.
  dome->SetRotation(eng::LookRotation(forward));
  dome->SetLocalEulerAngles(eng::vec3(0, dome->localEulerAngles().y, 0));
  // Read after pitch and roll are removed, so the stars get the dome's final heading: a facing of
  // (1, 0, 0) gives atan2(1, 0), or 90 degrees.
  const eng::vec3 facing = dome->forward();
  const float yaw = glm::degrees(std::atan2(facing.x, facing.z));
  for (const auto& star : stars)
    if (star) star->yawDegrees = yaw;
  // Kept aside because the camera offset below replaces all three coordinates.
  const float height = dome->position().y;
  eng::vec3 place = cam->position() + forward * distanceFromCamera;
  place.y = height;
  dome->SetPosition(place);
}

void Sky::ShowStars() {
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!tweens) {
    eng::log::Warning("Sky has no tween service; the stars stay hidden");
    return;
  }
  for (const auto& ref : stars) {
    eng::StarDome* star = ref.get();
    if (!star) continue;
    tweens->Value(star, star->alpha, defaultStarColor.a, kShowStarsSeconds, [star](float a) { star->alpha = a; });
  }
}

}  // namespace game
