#pragma once
// A rocket part's engine effects: flame, boost and smoke, and the trail drawn behind the part.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render_data.h"

namespace game {

class Thruster final : public eng::Component {
 public:
  eng::Ref<eng::ParticleSystem> smokeFX;
  eng::Ref<eng::ParticleSystem> boostFX;
  eng::Ref<eng::ParticleSystem> thrusterFX;
  eng::Ref<eng::TrailRenderer> trail;

  // Plays the flame, boost and smoke and switches the trail on.
  void StartEngine();
  // Clears the trail and switches it off, and stops the flame; boost and smoke end by themselves.
  void Stop();

 private:
  void WarnMissing(const char* what);
  bool warned_ = false;
};

}  // namespace game
